// Member-by-member comparison of an expected save graph with one read from a file.
using System;
using System.Collections.Generic;

public static class Compare
{
    public static void Graph(object expected, object actual, List<string> problems)
    {
        if (expected.GetType() != actual?.GetType())
        {
            problems.Add($"root is {actual?.GetType().Name ?? "null"}, expected {expected.GetType().Name}");
            return;
        }
        if (expected is PlayerDataSerializeable e) Profile(e, (PlayerDataSerializeable)actual, problems);
        else Promo((PromoDataSrialized)expected, (PromoDataSrialized)actual, problems);
    }

    static void Eq<T>(string what, T expected, T actual, List<string> problems)
    {
        if (!EqualityComparer<T>.Default.Equals(expected, actual)) problems.Add($"{what}: expected {expected}, got {actual}");
    }

    // Floats compare by bit pattern so that -0, NaN payloads and infinities count.
    static void F(string what, float expected, float actual, List<string> problems)
    {
        if (BitConverter.SingleToInt32Bits(expected) != BitConverter.SingleToInt32Bits(actual))
            problems.Add($"{what}: expected bits {BitConverter.SingleToInt32Bits(expected):X8}, got {BitConverter.SingleToInt32Bits(actual):X8}");
    }

    static void ListShape<T>(string what, List<T> expected, List<T> actual, List<string> problems)
    {
        Eq($"{what}.Count", expected.Count, actual.Count, problems);
        Eq($"{what}.Capacity", expected.Capacity, actual.Capacity, problems);
    }

    static void Profile(PlayerDataSerializeable e, PlayerDataSerializeable a, List<string> p)
    {
        Eq("PlayerGold", e.PlayerGold, a.PlayerGold, p);
        Eq("PlayerCash", e.PlayerCash, a.PlayerCash, p);
        Eq("Rank", e.Rank, a.Rank, p);
        Eq("xpoints", e.xpoints, a.xpoints, p);
        Eq("CurrentSelectedVehicle", e.CurrentSelectedVehicle, a.CurrentSelectedVehicle, p);
        Eq("LastUnlockedVehicle", e.LastUnlockedVehicle, a.LastUnlockedVehicle, p);
        Eq("CurrentMode", e.CurrentMode, a.CurrentMode, p);
        Eq("CurrentEnvironment", e.CurrentEnvironment, a.CurrentEnvironment, p);
        Eq("SelectedControl", e.SelectedControl, a.SelectedControl, p);
        Eq("isSoundOn", e.isSoundOn, a.isSoundOn, p);
        Eq("isPromoClicked", e.isPromoClicked, a.isPromoClicked, p);
        Eq("currentSelectLevel", e.currentSelectLevel, a.currentSelectLevel, p);
        Eq("isRateUSDone", e.isRateUSDone, a.isRateUSDone, p);
        Eq("LastUnlockedLevel", e.LastUnlockedLevel, a.LastUnlockedLevel, p);
        F("BestTime", e.BestTime, a.BestTime, p);
        Eq("isNotFirstTime", e.isNotFirstTime, a.isNotFirstTime, p);
        F("SensivityValue", e.SensivityValue, a.SensivityValue, p);
        Eq("isHighQuality", e.isHighQuality, a.isHighQuality, p);
        if (a.CarsList == null || a.envioronmentList == null) { p.Add("a list is null"); return; }
        ListShape("CarsList", e.CarsList, a.CarsList, p);
        for (int i = 0; i < Math.Min(e.CarsList.Count, a.CarsList.Count); i++)
        {
            PlayerCar x = e.CarsList[i], y = a.CarsList[i];
            if (y == null) { p.Add($"CarsList[{i}] is null"); continue; }
            string n = $"CarsList[{i}].";
            Eq(n + "ID", x.ID, y.ID, p);
            Eq(n + "UnlockPrice", x.UnlockPrice, y.UnlockPrice, p);
            Eq(n + "UpgradePrice", x.UpgradePrice, y.UpgradePrice, p);
            Eq(n + "UpgradeLevel", x.UpgradeLevel, y.UpgradeLevel, p);
            F(n + "Speed", x.Speed, y.Speed, p);
            F(n + "Acceleration", x.Acceleration, y.Acceleration, p);
            F(n + "Control", x.Control, y.Control, p);
            F(n + "N2O", x.N2O, y.N2O, p);
            Eq(n + "isLocked", x.isLocked, y.isLocked, p);
            Eq(n + "isFullyUpgraded", x.isFullyUpgraded, y.isFullyUpgraded, p);
        }
        ListShape("envioronmentList", e.envioronmentList, a.envioronmentList, p);
        for (int i = 0; i < Math.Min(e.envioronmentList.Count, a.envioronmentList.Count); i++)
        {
            PlayerEnvironment x = e.envioronmentList[i], y = a.envioronmentList[i];
            if (y == null) { p.Add($"envioronmentList[{i}] is null"); continue; }
            string n = $"envioronmentList[{i}].";
            Eq(n + "ID", x.ID, y.ID, p);
            Eq(n + "UnlockPrice", x.UnlockPrice, y.UnlockPrice, p);
            Eq(n + "isLocked", x.isLocked, y.isLocked, p);
        }
    }

    static void Promo(PromoDataSrialized e, PromoDataSrialized a, List<string> p)
    {
        if (a.PromoListList == null) { p.Add("PromoListList is null"); return; }
        ListShape("PromoListList", e.PromoListList, a.PromoListList, p);
        int n = Math.Min(e.PromoListList.Count, a.PromoListList.Count);
        for (int i = 0; i < n; i++)
        {
            var x = e.PromoListList[i];
            var y = a.PromoListList[i];
            if (y == null) { p.Add($"PromoListList[{i}] is null"); continue; }
            Eq($"PromoListList[{i}].Id", x.Id, y.Id, p);
            Eq($"PromoListList[{i}].gameLink", x.gameLink, y.gameLink, p);
            Eq($"PromoListList[{i}].isPromoClicked", x.isPromoClicked, y.isPromoClicked, p);
            // String identity is part of the file: shared objects stay shared, distinct ones distinct.
            for (int j = 0; j < i; j++)
            {
                bool expectShared = x.gameLink != null && ReferenceEquals(x.gameLink, e.PromoListList[j].gameLink);
                bool isShared = y.gameLink != null && ReferenceEquals(y.gameLink, a.PromoListList[j].gameLink);
                if (expectShared != isShared)
                    p.Add($"PromoListList[{i}].gameLink shared with [{j}]: expected {expectShared}, got {isShared}");
            }
        }
    }
}
