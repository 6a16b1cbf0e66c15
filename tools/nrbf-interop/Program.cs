// Interop harness: writes fixture files with the real BinaryFormatter, checks files
// that our C++ writer produced against the same cases, and times the real serializer.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class Program
{
    public static int Main(string[] args)
    {
        if (args.Length >= 2 && args[0] == "write") return Write(args[1]);
        if (args.Length >= 2 && args[0] == "check") return Check(args[1]);
        if (args.Length >= 1 && args[0] == "bench") return Bench();
        Console.Error.WriteLine("usage: write DIR | check DIR | bench");
        return 2;
    }

    static byte[] Serialize(object graph)
    {
        var stream = new MemoryStream();
#pragma warning disable SYSLIB0011
        new BinaryFormatter().Serialize(stream, graph);
#pragma warning restore SYSLIB0011
        return stream.ToArray();
    }

    static object Deserialize(byte[] bytes)
    {
#pragma warning disable SYSLIB0011
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
#pragma warning restore SYSLIB0011
    }

    static int Write(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var (name, build) in Cases.All())
            File.WriteAllBytes(Path.Combine(dir, name), Serialize(build()));
        Console.WriteLine($"wrote {Cases.All().Count} fixtures to {dir}");
        return 0;
    }

    static int Check(string dir)
    {
        int failures = 0, checkedFiles = 0;
        foreach (var (name, build) in Cases.All())
        {
            string path = Path.Combine(dir, name);
            if (!File.Exists(path)) { Console.Error.WriteLine($"{name}: missing"); failures++; continue; }
            var problems = new List<string>();
            try
            {
                object actual = Deserialize(File.ReadAllBytes(path));
                Compare.Graph(build(), actual, problems);
            }
            catch (Exception e) { problems.Add($"read failed: {e.GetType().Name}: {e.Message}"); }
            checkedFiles++;
            foreach (var p in problems) Console.Error.WriteLine($"{name}: {p}");
            if (problems.Count > 0) failures++;
        }
        Console.WriteLine($"checked {checkedFiles} files: {checkedFiles - failures} passed, {failures} failed");
        return failures == 0 ? 0 : 1;
    }

    static int Bench()
    {
        var profiles = new (string, object)[] { ("default", Cases.DefaultProfile()), ("cars300", Cases.ProfileWithCars(300)) };
        foreach (var (name, graph) in profiles)
        {
            byte[] bytes = Serialize(graph);
            double enc = MedianNs(() => Serialize(graph));
            double dec = MedianNs(() => Deserialize(bytes));
            Console.WriteLine($"dotnet {name}: bytes={bytes.Length} encode_median_ns={enc:F0} decode_median_ns={dec:F0}");
        }
        return 0;
    }

    // Median over 9 samples of the mean time per call in a batch, after a warm-up.
    static double MedianNs(Func<object> op)
    {
        for (int i = 0; i < 2000; i++) op();
        const int batch = 500;
        var samples = new List<double>();
        for (int s = 0; s < 9; s++)
        {
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < batch; i++) op();
            samples.Add(sw.Elapsed.TotalMilliseconds * 1e6 / batch);
        }
        samples.Sort();
        return samples[samples.Count / 2];
    }
}
