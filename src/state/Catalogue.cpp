/*
 * Keeps the hand-written lists of picture pieces for each outfit slot and answers lookups over
 * them. The two shipped catalogues pass a folder prefix and a constant table to build, which
 * returns a filled object by value. Storing and querying then work on one map keyed by the full
 * folder path. Queries return copies, so a caller may keep a result after the catalogue changes.
 */
#include "state/Catalogue.h"

#include <initializer_list>

const char* const Catalogue::kClothesFolder = "game/choosePage/clothes/shangyi/";
const char* const Catalogue::kToolsFolder = "game/choosePage/clothes/peijian/";

namespace {

/// One slot of a shipped catalogue: the slot folder's last path part and its pieces, written
/// without the ".png" every file carries.
struct SlotRow {
    const char* slot;
    std::initializer_list<const char*> pieces;
};

// Tops and lower bodies. The order of each list is the order the pictures are offered in.
const SlotRow kClothRows[] = {
    {"arml1", {"002_02", "004_04", "005_05", "008_05", "011_04", "013_01", "016_01", "026_01"}},
    {"arml2", {"008_04", "011_05", "023_04", "024_02"}},
    {"arml3", {}},
    {"armr1", {"002_03", "004_02", "005_06", "008_02", "011_02", "013_02"}},
    {"armr2", {"008_01", "011_01"}},
    {"armr3", {}},
    {"body", {"001_03", "002", "003_03", "004_03", "005", "006_01", "007_01", "008_03", "009_01", "010_03",
              "011", "012_01", "013_04", "014", "015_01", "016_01", "017_01", "018", "020_02", "022_01",
              "023", "024", "026_03"}},
    {"body_b", {"004_01", "005_02", "006_02", "010_01", "012_02", "016_03"}},
    {"Bottoms", {"002_04", "003_02", "007_02", "009_02", "010_02", "013_03", "015_02", "016_02", "019",
                 "020_01", "021", "022_02", "023_03", "024_01", "025", "026_02"}},
    {"Bottoms_b", {"007_03", "026_04"}},
};

// Accessories worn on the arms, the body and the face.
const SlotRow kToolRows[] = {
    {"arml1", {"014_01", "022_01"}},
    {"arml2", {"017_01"}},
    {"arml3", {"001", "011", "023"}},
    {"armr1", {}},
    {"armr2", {}},
    {"armr3", {"003", "004", "005", "006", "007", "008", "009", "010", "012", "015", "016", "024", "026"}},
    {"body", {"014", "017", "019", "020", "021", "022", "025"}},
    {"face", {"002", "013", "018"}},
};

// N is deduced from the table itself, so a row can be added without keeping a count in step.
template <size_t N>
Catalogue build(const char* prefix, const SlotRow (&rows)[N]) {
    Catalogue c;
    for (const SlotRow& row : rows) {
        std::vector<std::string> files;
        files.reserve(row.pieces.size());
        for (const char* piece : row.pieces) files.push_back(std::string(piece) + ".png");
        // Rows without pieces are stored too, so hasFolder answers true for the "arml3" clothes
        // slot although its list is empty.
        c.setFolder(std::string(prefix) + row.slot, std::move(files));
    }
    return c;
}

}  // namespace

Catalogue Catalogue::clothes() { return build(kClothesFolder, kClothRows); }

Catalogue Catalogue::tools() { return build(kToolsFolder, kToolRows); }

void Catalogue::setFolder(const std::string& folder, std::vector<std::string> files) {
    folders_[folder] = std::move(files);
}

std::vector<std::string> Catalogue::files(const std::string& folder) const {
    // Using find instead of operator[] keeps the lookup const and adds no entry for an unknown
    // folder.
    auto it = folders_.find(folder);
    return it == folders_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> Catalogue::folders() const {
    std::vector<std::string> out;
    out.reserve(folders_.size());
    for (const auto& entry : folders_) out.push_back(entry.first);
    return out;
}

std::vector<std::pair<std::string, std::string>> Catalogue::piecesOf(const std::string& item) const {
    std::vector<std::pair<std::string, std::string>> out;
    // With an empty item the test below would look at a file's first character and accept names
    // that begin with "." or "_".
    if (item.empty()) return out;
    for (const auto& [folder, files] : folders_) {
        for (const std::string& file : files) {
            // The length test comes first, so file[item.size()] is a real character of the name.
            // For item "002", "002_02.png" has "_" at index 3 and matches; item "00" finds "2" at
            // index 2 and is refused.
            if (file.size() > item.size() && file.compare(0, item.size(), item) == 0 &&
                (file[item.size()] == '.' || file[item.size()] == '_')) {
                out.emplace_back(folder, file);
            }
        }
    }
    return out;
}
