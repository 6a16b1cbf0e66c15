// The fixture cases. The C++ side builds the same cases under the same file names.
using System;
using System.Collections.Generic;

public static class Cases
{
    public static List<(string, Func<object>)> All() => new()
    {
        ("profile_default.nrbf", DefaultProfile),
        ("profile_empty_lists.nrbf", EmptyLists),
        ("profile_cars_1.nrbf", () => ProfileWithCars(1)),
        ("profile_cars_4.nrbf", () => ProfileWithCars(4)),
        ("profile_cars_5.nrbf", () => ProfileWithCars(5)),
        ("profile_cars_9.nrbf", () => ProfileWithCars(9)),
        ("profile_cars_300.nrbf", () => ProfileWithCars(300)),
        ("profile_cars_513.nrbf", () => ProfileWithCars(513)),
        ("profile_extremes.nrbf", Extremes),
        ("promo_default.nrbf", DefaultPromo),
        ("promo_empty.nrbf", () => new PromoDataSrialized { PromoListList = new List<PromoDataSerializeableScript>() }),
        ("promo_shared_link.nrbf", SharedLink),
        ("promo_equal_links.nrbf", EqualLinks),
        ("promo_null_link.nrbf", NullLink),
        ("promo_unicode.nrbf", Unicode),
    };

    static PlayerCar Car(int id, int unlock, int upgrade, int level, float speed, float accel, float control, float n2o, bool locked, bool full) =>
        new PlayerCar { ID = id, UnlockPrice = unlock, UpgradePrice = upgrade, UpgradeLevel = level, Speed = speed,
                        Acceleration = accel, Control = control, N2O = n2o, isLocked = locked, isFullyUpgraded = full };

    static PlayerEnvironment Env(int id, int unlock, bool locked) =>
        new PlayerEnvironment { ID = id, UnlockPrice = unlock, isLocked = locked };

    static List<PlayerEnvironment> DefaultEnvironments()
    {
        var list = new List<PlayerEnvironment>();
        list.Add(Env(1, 0, false));
        list.Add(Env(2, 2500, true));
        list.Add(Env(3, 6000, true));
        return list;
    }

    // The new player's profile: creation values, authored balances, cars and environments, all appended.
    public static PlayerDataSerializeable DefaultProfile()
    {
        var p = new PlayerDataSerializeable { PlayerCash = 2000, PlayerGold = 500 };
        p.CarsList = new List<PlayerCar>();
        p.CarsList.Add(Car(1, 0, 400, 0, 120, 18, 45, 35, false, false));
        p.CarsList.Add(Car(2, 1500, 600, 0, 140, 24, 55, 45, true, false));
        p.CarsList.Add(Car(3, 3500, 900, 0, 160, 30, 65, 55, true, false));
        p.CarsList.Add(Car(4, 6000, 1300, 0, 180, 36, 75, 65, true, false));
        p.CarsList.Add(Car(5, 10000, 1800, 0, 200, 42, 85, 75, true, false));
        p.envioronmentList = DefaultEnvironments();
        return p;
    }

    static object EmptyLists()
    {
        var p = new PlayerDataSerializeable { PlayerCash = 2000, PlayerGold = 500 };
        p.CarsList = new List<PlayerCar>();
        p.envioronmentList = new List<PlayerEnvironment>();
        return p;
    }

    // Generated cars whose values differ per entry, so a shifted or swapped entry shows.
    public static PlayerDataSerializeable ProfileWithCars(int count)
    {
        var p = new PlayerDataSerializeable { PlayerCash = 2000, PlayerGold = 500 };
        p.CarsList = new List<PlayerCar>();
        for (int i = 1; i <= count; i++)
            p.CarsList.Add(Car(i, i * 1000, 100 + i, i % 5, 100 + i * 0.5f, i * 1.25f, 50.75f, i, i > 1, i % 3 == 0));
        p.envioronmentList = DefaultEnvironments();
        return p;
    }

    static object Extremes()
    {
        var p = new PlayerDataSerializeable
        {
            PlayerGold = int.MinValue, PlayerCash = int.MaxValue, Rank = -1, xpoints = int.MaxValue,
            CurrentSelectedVehicle = int.MinValue, LastUnlockedVehicle = 0, CurrentMode = int.MaxValue,
            CurrentEnvironment = -7, SelectedControl = 2, isSoundOn = true, isPromoClicked = true,
            currentSelectLevel = int.MaxValue, isRateUSDone = true, LastUnlockedLevel = int.MinValue,
            BestTime = -0.0f, isNotFirstTime = true, SensivityValue = float.NaN, isHighQuality = true,
        };
        p.CarsList = new List<PlayerCar>();
        p.CarsList.Add(Car(int.MaxValue, int.MinValue, int.MaxValue, int.MinValue,
                           float.PositiveInfinity, float.NegativeInfinity, float.Epsilon, float.MaxValue, true, true));
        p.CarsList.Add(Car(-1, 0, -1, 0, -0.0f, float.NaN, float.MinValue, 1e-38f, true, true));
        p.envioronmentList = new List<PlayerEnvironment>();
        p.envioronmentList.Add(Env(int.MinValue, int.MaxValue, true));
        return p;
    }

    static PromoDataSerializeableScript Promo(int id, string link, bool clicked) =>
        new PromoDataSerializeableScript { Id = id, gameLink = link, isPromoClicked = clicked };

    static PromoDataSrialized PromoOf(params PromoDataSerializeableScript[] entries)
    {
        var d = new PromoDataSrialized { PromoListList = new List<PromoDataSerializeableScript>() };
        foreach (var e in entries) d.PromoListList.Add(e);
        return d;
    }

    public static PromoDataSrialized DefaultPromo() => PromoOf(
        Promo(1, "https://play.google.com/store/apps/details?id=com.korvanta.megaramp", false),
        Promo(2, "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck", false),
        Promo(3, "https://play.google.com/store/apps/details?id=com.korvanta.citytaxi", false));

    // One string object in several entries: the later ones are references to the first.
    // The writer numbers each lookup of a string it has seen unless the lookup just before
    // was of the same string, so the pattern A A B A C leaves a gap before C.
    static object SharedLink()
    {
        string a = "https://play.google.com/store/apps/details?id=com.korvanta.megaramp";
        string b = "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck";
        string c = "https://play.google.com/store/apps/details?id=com.korvanta.citytaxi";
        return PromoOf(Promo(1, a, false), Promo(2, a, true), Promo(3, b, false), Promo(4, a, true), Promo(5, c, false));
    }

    // Equal text in distinct string objects: each is written out in full.
    static object EqualLinks()
    {
        string a = "https://play.google.com/store/apps/details?id=com.korvanta.citytaxi";
        string b = new string(a.AsSpan());
        return PromoOf(Promo(1, a, false), Promo(2, b, false));
    }

    static object NullLink() => PromoOf(
        Promo(1, null, false),
        Promo(2, "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck", true));

    static object Unicode() => PromoOf(
        Promo(7, "https://example.com/ñandú/引擎/🚗?q=Grüße", true),
        Promo(8, "", false));
}
