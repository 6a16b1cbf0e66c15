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
        if (args.Length >= 1 && args[0] == "bench")
            return Bench(args.Length >= 2 ? double.Parse(args[1], System.Globalization.CultureInfo.InvariantCulture) : 2.0);
        Console.Error.WriteLine("usage: write DIR | check DIR | bench [MIN_WARMUP_SECONDS]");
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

    static int Bench(double minWarmup)
    {
        var profiles = new (string, object)[] { ("default", Cases.DefaultProfile()), ("cars300", Cases.ProfileWithCars(300)) };
        foreach (var (name, graph) in profiles)
        {
            byte[] bytes = Serialize(graph);
            var enc = Measure(() => Serialize(graph), minWarmup);
            var dec = Measure(() => Deserialize(bytes), minWarmup);
            Console.WriteLine($"dotnet {name}: bytes={bytes.Length} encode_median_ns={enc.Median:F0} decode_median_ns={dec.Median:F0} " +
                              $"encode_warmup_s={enc.WarmupSeconds:F1} decode_warmup_s={dec.WarmupSeconds:F1} " +
                              $"settled={(enc.Settled && dec.Settled ? "yes" : "no")}");
        }
        return 0;
    }

    record Timing(double Median, double WarmupSeconds, bool Settled);

    // Mean nanoseconds per call over a run of calls lasting about `seconds`.
    static double Window(Func<object> op, double seconds, ref long calls)
    {
        var sw = Stopwatch.StartNew();
        long n = 0;
        long check = Math.Max(1, calls / 8);
        double target = seconds * Stopwatch.Frequency;
        while (true)
        {
            for (long i = 0; i < check; i++) op();
            n += check;
            if (sw.ElapsedTicks >= target) break;
        }
        calls = n;
        return sw.Elapsed.TotalMilliseconds * 1e6 / n;
    }

    // Tiered compilation runs a method unoptimised first and recompiles it with profile data
    // after a while, so the first seconds run several times slower than steady state. Warm up
    // for at least `minWarmup` seconds (2 by default) and until two successive 0.25 s windows
    // agree within 2 %, then take the median of 31 timed batches of about 50 ms each.
    static Timing Measure(Func<object> op, double minWarmup)
    {
        const double window = 0.25, tolerance = 0.02;
        double maxWarmup = minWarmup + 30.0;
        var total = Stopwatch.StartNew();
        long calls = 64;
        double previous = Window(op, window, ref calls);
        bool settled = false;
        while (total.Elapsed.TotalSeconds < maxWarmup)
        {
            double current = Window(op, window, ref calls);
            if (total.Elapsed.TotalSeconds >= minWarmup && Math.Abs(current - previous) <= tolerance * Math.Min(current, previous))
            {
                settled = true;
                break;
            }
            previous = current;
        }
        double warmup = total.Elapsed.TotalSeconds;
        var samples = new List<double>();
        long batchCalls = calls;
        for (int s = 0; s < 31; s++) samples.Add(Window(op, 0.05, ref batchCalls));
        samples.Sort();
        return new Timing(samples[samples.Count / 2], warmup, settled);
    }
}
