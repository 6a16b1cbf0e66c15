// The content loader: one reader per section of game.json and one per environment file, all
// reporting into one error list.
#include "content/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "content/BoundedJson.h"
#include "content/BuiltInContent.h"
#include "content/ContentNode.h"
#include "content/EnvironmentReader.h"
#include "content/MaterialContent.h"
#include "content/TrackValidator.h"
#include "content/VehicleContent.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/CarTuning.h"

namespace vg {
namespace {

// Turns the text of game.json and the environment files it names into one GameContent, or into a
// list of errors. LoadContent parses the main text with limits, then hands each section to its own
// reader, and the readers add their faults to one shared error list instead of stopping at the
// first. Environment files come through a ContentFileReader, which serves either the files built
// into the binary or those in a folder on disk. The checks between sections and the track
// validation run last, since they need the sections already read. Content is handed out only when
// the error list is still empty, so readers may leave half-filled values behind after a fault.
constexpr std::int64_t kMaxPrice = std::numeric_limits<std::int32_t>::max();
// Taken from the car tuning, so changing the limit there also changes the range accepted here.
constexpr float kMaxStat = tuning::kMaxStat;

void ReadProfile(const ContentNode& n, ProfileContent& p) {
  p.PlayerGold = n["PlayerGold"].Int(0, kMaxPrice);
  p.PlayerCash = n["PlayerCash"].Int(0, kMaxPrice);
  // The ID that the next entry must carry. It advances after a wrong ID too: 1, 5, 3 reports only
  // the 5, while a skipped number such as 1, 3, 4 reports both the 3 and the 4.
  std::int32_t expected = 1;
  for (const ContentNode& c : n["CarsList"].Elements(1, 1000)) {
    CarContent car;
    car.ID = c["ID"].Int(1, 1000);
    car.UnlockPrice = c["UnlockPrice"].Int(0, kMaxPrice);
    car.UpgradePrice = c["UpgradePrice"].Int(0, kMaxPrice);
    car.UpgradeLevel = c["UpgradeLevel"].Int(0, 1000);
    car.Speed = c["Speed"].Float(0, kMaxStat);
    car.Acceleration = c["Acceleration"].Float(0, kMaxStat);
    car.Control = c["Control"].Float(0, kMaxStat);
    car.N2O = c["N2O"].Float(0, kMaxStat);
    car.isLocked = c["isLocked"].Bool();
    car.isFullyUpgraded = c["isFullyUpgraded"].Bool();
    // Car n is entry n - 1 everywhere; a list out of order would show one car's price on another.
    if (c["ID"].exists() && car.ID != expected) c["ID"].Fail("expected " + std::to_string(expected) + " (cars are numbered in order from 1)");
    ++expected;
    // Stored even when a field failed, so the list keeps its length and CrossCheck doesn't add an
    // error about the count.
    p.CarsList.push_back(car);
  }
  expected = 1;
  // The lookup uses this exact spelling, and CrossCheck repeats it in its message, so the key
  // can't be respelled here without changing the content files too.
  for (const ContentNode& e : n["envioronmentList"].Elements(1, 1000)) {
    EnvironmentContent env;
    env.ID = e["ID"].Int(1, 1000);
    env.UnlockPrice = e["UnlockPrice"].Int(0, kMaxPrice);
    env.isLocked = e["isLocked"].Bool();
    if (e["ID"].exists() && env.ID != expected)
      e["ID"].Fail("expected " + std::to_string(expected) + " (environments are numbered in order from 1)");
    ++expected;
    p.envioronmentList.push_back(env);
  }
}

// The list may be empty. Ids only have to lie between 1 and 1000; unlike cars and environments,
// their order isn't checked here.
void ReadPromotions(const ContentNode& n, std::vector<PromotionContent>& out) {
  for (const ContentNode& e : n.Elements(0, 1000)) {
    PromotionContent p;
    p.Id = e["Id"].Int(1, 1000);
    p.gameLink = e["gameLink"].Link();
    p.isPromoClicked = e["isPromoClicked"].Bool();
    out.push_back(p);
  }
}

void ReadPromoGames(const ContentNode& n, std::vector<PromoGameContent>& out) {
  for (const ContentNode& e : n.Elements(0, 1000)) {
    PromoGameContent g;
    g.Name = e["Name"].String(256);
    g.Icon = e["Icon"].String(256);
    g.RectangleIcon = e["RectangleIcon"].NullableString(256);
    g.BundleId = e["BundleId"].String(256);
    out.push_back(g);
  }
}

void ReadLinks(const ContentNode& n, LinksContent& l) {
  l.storePage = n["storePage"].Link();
  l.developerPage = n["developerPage"].Link();
  l.facebookPage = n["facebookPage"].Link();
  l.youtubeChannel = n["youtubeChannel"].Link();
  l.appPageAddress = n["appPageAddress"].Link();
  // Holds the text itself and not an address, hence the plain string with a much larger bound.
  l.privacyPolicyText = n["privacyPolicyText"].String(65536);
}

void ReadRewards(const ContentNode& n, RewardsContent& r) {
  r.congratsReward = n["congratsReward"].Int(0, 1000000);
  r.levelUpReward = n["levelUpReward"].Int(0, 1000000);
}

void ReadGarage(const ContentNode& n, GarageContent& g) {
  g.variant = n["variant"].OneOf({"main", "offroad"});
  // A bar's fill is stat / maximum, so a maximum of 0 is refused.
  g.MAX_SPEED = n["MAX_SPEED"].Float(0.001f, kMaxStat);
  g.MAX_ACC = n["MAX_ACC"].Float(0.001f, kMaxStat);
  g.MAX_CTRL = n["MAX_CTRL"].Float(0.001f, kMaxStat);
  g.MAX_N2O = n["MAX_N2O"].Float(0.001f, kMaxStat);
}

// Leaves `ads` untouched when the section is absent. Its members aren't looked at here; the only
// demand is that the section is an object.
void ReadAds(const ContentNode& n, nlohmann::json& ads) {
  if (!n.exists()) return;
  if (!n.raw()->is_object()) {
    n.Fail(std::string("expected an object, found ") + n.raw()->type_name());
    return;
  }
  // A copy, because the parsed document is local to LoadContent and is gone once that returns.
  ads = *n.raw();
}

// The layer that the player's car, its wheels, the decks and the ground all stand on (the
// engine's first, "Default"): a pair that stopped it colliding with itself would drop every car
// through every deck.
constexpr int kDrivingLayer = 0;

// "layers": the names replace the engine's defaults; every listed pair stops colliding.
void ReadLayers(const ContentNode& n, Layers& layers) {
  // Works on a separate table, assigned to `layers` only at the end. Every name is blanked first,
  // so that below a name that isn't empty can only come from an earlier entry of this list.
  Layers read;
  for (int i = 0; i < Layers::kCount; ++i) read.Define(i, "");
  for (const ContentNode& e : n["names"].Elements(0, Layers::kCount)) {
    const int layer = e["layer"].Int(0, Layers::kCount - 1);
    const std::string name = e["name"].String(64);
    // Half an entry defines nothing: both the number and the name are needed.
    if (!e["layer"].exists() || name.empty()) continue;
    if (!read.LayerToName(layer).empty())
      e["layer"].Fail("layer " + std::to_string(layer) + " is named twice");
    else if (read.NameToLayer(name) >= 0)
      e["name"].Fail("the name \"" + name + "\" is given to two layers");
    else
      read.Define(layer, name);
  }
  // Must come after the names, because pairs are given by name and looked up in the table just
  // filled.
  for (const ContentNode& pair : n["ignoredCollisions"].Elements(0, 1024)) {
    const std::vector<ContentNode> both = pair.Elements(2, 2);
    // Guards the indexing of both[0] and both[1] below.
    if (both.size() != 2) continue;
    int ends[2];
    for (int i = 0; i < 2; ++i) {
      const std::string name = both[static_cast<std::size_t>(i)].String(64);
      ends[i] = read.NameToLayer(name);
      // A negative number means the name is unknown. It also keeps the pair out of SetCollides,
      // which runs only when both ends were found.
      if (ends[i] < 0 && !name.empty())
        both[static_cast<std::size_t>(i)].Fail("no layer is named \"" + name + "\" in layers.names");
    }
    // Only the driving layer paired with itself is refused; it may still ignore any other layer.
    if (ends[0] == kDrivingLayer && ends[1] == kDrivingLayer)
      pair.Fail("the pair [\"" + read.LayerToName(kDrivingLayer) + "\", \"" + read.LayerToName(kDrivingLayer) +
                "\"] would let the player's car and its wheels pass through the track and the ground (all stand on layer " +
                std::to_string(kDrivingLayer) + ")");
    else if (ends[0] >= 0 && ends[1] >= 0)
      read.SetCollides(ends[0], ends[1], false);
  }
  layers = read;
}

// A name that game.json gives a file: relative to game.json's folder and inside it, so
// content cannot reach files elsewhere on the machine.
bool IsContentFileName(const std::string& name) {
  // Checks the name one folder at a time. For "environments/env1.json" the parts are characters 0
  // to 11 and 13 to 21; start then becomes 23, past the size of 22, and the loop ends.
  if (name.empty() || name.size() > 256 || name.front() == '/') return false;
  std::size_t start = 0;
  // The comparison includes the size so that a trailing slash is caught: for "a/" the second pass
  // starts at 2, finds an empty part and refuses the name.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part(name.data() + start, end - start);
    // ".." is refused as a whole part only, so dots inside a file name are allowed.
    if (part.empty() || part == "." || part == "..") return false;
    for (char ch : part)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '_' && ch != '-') return false;
    start = end + 1;
  }
  return true;
}

// The parsed environment files, kept while their nodes are read and validated.
struct EnvironmentSources {
  // Held by pointer because the nodes point into these documents: the vector may move its pointers
  // as it grows, but each document keeps its address.
  std::vector<std::unique_ptr<nlohmann::json>> documents;
  std::vector<ContentNode> nodes;  // environment n's top is entry n - 1
};

// "environments": each entry names an environment file, or is the environment written in place.
void ReadEnvironments(const ContentNode& n, const ContentFileReader& read, std::vector<std::string>& errors,
                      EnvironmentSources& sources, std::vector<EnvironmentDefinition>& out) {
  // Sums the environment texts read by this loop. A file named by two entries is read and counted
  // twice.
  std::size_t bytes = 0;
  // An environment that cannot be read keeps its place, so the ones after it keep their numbers.
  const auto unread = [&](const ContentNode& entry) {
    // A node without a value stands in for the environment. `nodes` and `out` must grow together,
    // since entry n - 1 of both is environment n.
    sources.nodes.push_back(ContentNode(nullptr, entry.path(), errors));
    out.emplace_back();
  };
  for (const ContentNode& entry : n.Elements(1, kMaxEnvironments)) {
    ContentNode top = entry;
    if (entry.raw()->is_string()) {
      const std::string name = entry.String(256);
      if (name.empty()) {
        unread(entry);
        continue;
      }
      if (!IsContentFileName(name)) {
        entry.Fail("expected a file name relative to game.json, inside its folder (letters, digits, '.', '_', '-', "
                   "folders joined by '/'), found " + nlohmann::json(name).dump());
        unread(entry);
        continue;
      }
      ContentFileText file = read(name);
      if (!file.text) {
        entry.Fail(file.error);
        unread(entry);
        continue;
      }
      bytes += file.text->size();
      // Checked before parsing, so the text that crosses the limit is never built into a document.
      // Reading ends here altogether, without placeholders for the remaining entries.
      if (bytes > kMaxContentTotalBytes) {
        entry.Fail("the content files together are larger than " + std::to_string(kMaxContentTotalBytes) + " bytes");
        return;
      }
      BoundedJson parsed = ParseBoundedJson(*file.text, kMaxContentDepth);
      if (!parsed.errors.empty()) {
        // Paths in these errors start at the top of the environment file, so the file's name goes
        // in front, as in "environments/env1.json: (top): not valid JSON: ...".
        for (const std::string& e : parsed.errors) errors.push_back(name + ": " + e);
        unread(entry);
        continue;
      }
      sources.documents.push_back(std::make_unique<nlohmann::json>(std::move(parsed.value)));
      top = ContentNode(sources.documents.back().get(), "", errors, name);
    }
    EnvironmentDefinition env = ReadEnvironment(top);
    // Counts the entries stored so far, placeholders included: if the first file can't be read,
    // the second must still be numbered 2.
    const std::int32_t expected = static_cast<std::int32_t>(out.size()) + 1;
    // The order of the tests matters, as raw() is dereferenced only once the member is known to
    // exist. The number is compared only when it is an integer.
    if (top.Find("environment").exists() && top.raw()->is_object() && env.environment != expected &&
        top["environment"].raw()->is_number_integer())
      top["environment"].Fail("expected " + std::to_string(expected) + " (environments are numbered in order from 1)");
    sources.nodes.push_back(top);
    out.push_back(std::move(env));
  }
}

// Rules between sections.
void CrossCheck(const ContentNode& root, const GameContent& c) {
  // Lengths are compared only when both lists have entries. Three cars with two templates is an
  // error; an empty list on either side adds none here.
  if (!c.environments.empty() && !c.profile.envioronmentList.empty() &&
      c.environments.size() != c.profile.envioronmentList.size())
    root["environments"].Fail("expected one entry per environment of profile.envioronmentList (" +
                              std::to_string(c.profile.envioronmentList.size()) + "), found " +
                              std::to_string(c.environments.size()));
  if (!c.vehicles.empty() && !c.profile.CarsList.empty() && c.vehicles.size() != c.profile.CarsList.size())
    root["vehicles"].Fail("expected one car template per car of profile.CarsList (" +
                          std::to_string(c.profile.CarsList.size()) + "), found " + std::to_string(c.vehicles.size()));
}

// A content file's text, refused when it is not a regular file or too large.
ContentFileText ReadContentText(const std::string& path) {
  // Checked before opening: a directory would read as empty text, and a pipe could block for ever.
  using std::filesystem::file_type;
  std::error_code ec;
  // The error_code form reports failure through the type instead of throwing. Missing files and
  // failed lookups pass the two tests below and end as "cannot read" when the open fails.
  const file_type type = std::filesystem::status(path, ec).type();
  if (type == file_type::directory) return {std::nullopt, path + " is a directory, not a file"};
  if (type != file_type::regular && type != file_type::not_found && type != file_type::none)
    return {std::nullopt, path + " is not a regular file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read " + path};
  std::string text;
  char buffer[65536];
  // The last block is usually short, which makes read() fail although bytes arrived; gcount()
  // keeps them. A file of 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Tested after each block, so an oversized file is given up at most one buffer past the limit.
    if (text.size() > kMaxContentBytes)
      return {std::nullopt, path + " is larger than " + std::to_string(kMaxContentBytes) + " bytes"};
  }
  return {std::move(text), {}};
}

// Gives an empty view for an unknown name, whereas ReadBuiltIn reports an error for it.
std::string_view BuiltInFile(std::string_view name) {
  for (const BuiltInContentFile& f : BuiltInContentFiles())
    if (f.name == name) return f.text;
  return {};
}

ContentFileText ReadBuiltIn(const std::string& name) {
  for (const BuiltInContentFile& f : BuiltInContentFiles())
    if (f.name == name) return {std::string(f.text), {}};
  return {std::nullopt, "the built-in content has no file " + name};
}

}  // namespace

// One line per error with no newline at the end; empty when there are no errors.
std::string ContentResult::Message() const {
  std::string m;
  // Paths, values and file names come from outside; each line is escaped for the terminal.
  for (const std::string& e : errors) m += (m.empty() ? "" : "\n") + ("content: " + EscapeForLog(e));
  return m;
}

// The built-in game.json as a single document, with each environment file's content put in place
// of its name. It is built on the first call and kept, so the returned view stays valid between
// calls.
std::string_view DefaultContentJson() {
  static const std::string document = [] {
    nlohmann::json doc = nlohmann::json::parse(BuiltInFile("game.json"));
    for (nlohmann::json& entry : doc["environments"])
      if (entry.is_string())
        if (const std::string_view text = BuiltInFile(entry.get<std::string>()); !text.empty())
          entry = nlohmann::json::parse(text);
    return doc.dump(2);
  }();
  return document;
}

ContentResult LoadBuiltInContent() { return LoadContent(BuiltInFile("game.json"), ReadBuiltIn); }

// Environment files named in `text` are looked up in the built-in content, not on disk.
ContentResult LoadContent(std::string_view text) { return LoadContent(text, ReadBuiltIn); }

ContentResult LoadContent(std::string_view text, const ContentFileReader& read) {
  ContentResult result;
  if (text.size() > kMaxContentBytes) {
    result.errors.push_back("(top): the content is larger than " + std::to_string(kMaxContentBytes) + " bytes");
    return result;
  }
  BoundedJson parsed = ParseBoundedJson(text, kMaxContentDepth);
  if (!parsed.errors.empty()) {
    result.errors = std::move(parsed.errors);
    return result;
  }
  // The nodes below point into this document, so it has to outlive every reader and the track
  // validation.
  const nlohmann::json doc = std::move(parsed.value);
  GameContent content;
  const ContentNode root(&doc, "", result.errors);
  if (!doc.is_object()) {
    root.Fail(std::string("expected an object, found ") + doc.type_name());
    return result;
  }
  ReadProfile(root["profile"], content.profile);
  ReadPromotions(root["promotions"], content.promotions);
  ReadPromoGames(root["promoGames"], content.promoGames);
  if (const ContentNode pictures = root.Optional("promoPictures"); pictures.exists())
    for (const ContentNode& e : pictures.Elements(0, 1000)) content.promoPictures.push_back(e.String(256));
  ReadLinks(root["links"], content.links);
  ReadRewards(root["rewards"], content.rewards);
  ReadGarage(root["garage"], content.garage);
  // Kept in this scope and not inside the reader, because ValidateTracks still walks the nodes
  // after all sections are read.
  EnvironmentSources environments;
  ReadEnvironments(root["environments"], read, result.errors, environments, content.environments);
  ReadVehicles(root["vehicles"], content.vehicles);
  ReadAds(root.Optional("ads"), content.ads);
  if (const ContentNode layers = root.Optional("layers"); layers.exists()) ReadLayers(layers, content.layers);
  if (const ContentNode materials = root.Optional("materials"); materials.exists())
    ReadMaterials(materials, content.materials);
  CrossCheck(root, content);
  ValidateTracks(environments.nodes, content);
  // A single error withholds the whole content, so callers never receive a partly read game.
  if (result.errors.empty()) result.content = std::move(content);
  return result;
}

ContentResult LoadContentFile(const std::string& path) {
  ContentFileText main = ReadContentText(path);
  if (!main.text) return {std::nullopt, {"(file): " + main.error}};
  // For "content/game.json" this is "content", and names are joined to it. For a bare "game.json"
  // it is empty, so names resolve against the working directory.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return LoadContent(*main.text, [&folder](const std::string& name) { return ReadContentText((folder / name).string()); });
}

}  // namespace vg
