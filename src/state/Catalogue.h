#pragma once
/// @file Catalogue.h
/// Which picture pieces exist in each skeleton slot folder of the pet's outfits.
///
/// An outfit item (a top or an accessory) is drawn from several pieces, one per slot it covers
/// (sleeves, body, lower body). A catalogue maps a slot folder (the full folder path, without a
/// trailing "/", e.g. "game/choosePage/clothes/shangyi/arml1") to the list of picture file names
/// in that folder, in a fixed order. The pet model takes, from a slot's list, the pieces whose
/// name begins with the item's name ("002_02.png" and "002.png" belong to item "002").
///
/// The two shipped catalogues, clothes (folders under "game/choosePage/clothes/shangyi/") and
/// accessories (under "game/choosePage/clothes/peijian/"), are fixed tables in code: the pictures
/// ship with the game, so listing the folders at run time would only add a failure mode.
///
/// A plain value type; copy it freely.

#include <map>
#include <string>
#include <utility>
#include <vector>

class Catalogue {
public:
    /// Folder prefix of the clothes slots ("game/choosePage/clothes/shangyi/").
    static const char* const kClothesFolder;
    /// Folder prefix of the accessory slots ("game/choosePage/clothes/peijian/").
    static const char* const kToolsFolder;

    /// The clothes catalogue: ten slots (arml1..3, armr1..3, body, body_b, Bottoms, Bottoms_b).
    static Catalogue clothes();
    /// The accessory (tool) catalogue: eight slots (arml1..3, armr1..3, body, face).
    static Catalogue tools();

    /// An empty catalogue.
    Catalogue() = default;

    /// Empties the catalogue.
    void clear() { folders_.clear(); }
    /// Sets the list of folder to files (every name is kept as given, ".png" included);
    /// an existing list of that folder is replaced.
    void setFolder(const std::string& folder, std::vector<std::string> files);
    /// A copy of the list stored under folder; an empty list for a folder not in the catalogue.
    std::vector<std::string> files(const std::string& folder) const;
    /// True when folder is in the catalogue (its list may be empty).
    bool hasFolder(const std::string& folder) const { return folders_.count(folder) != 0; }
    /// Every folder, in key order.
    std::vector<std::string> folders() const;
    /// Number of folders.
    size_t size() const { return folders_.size(); }

    /// Every piece of one item across all folders, as (folder, file name) pairs in key order of
    /// the folders and list order within one. A piece belongs to item when its name is the item
    /// followed by "." or "_" ("016" owns "016_01.png" and "016.png", never "0160.png").
    std::vector<std::pair<std::string, std::string>> piecesOf(const std::string& item) const;

private:
    std::map<std::string, std::vector<std::string>> folders_;
};
