#pragma once
/// @file DataFolder.h
/// The user's data folder: where the settings store ("settings.db"), the ranking
/// ("ranking.db"), the analytics log, the album and the temporary folder live.

#include <string>

class DataFolder {
public:
    DataFolder() = delete;

    /// $XDG_DATA_HOME/brimble when XDG_DATA_HOME is an absolute path (the XDG rule: a relative
    /// value is ignored), else $HOME/.local/share/brimble, else the password database's home
    /// folder. "" when no home folder can be found.
    static std::string defaultPath();
    /// Makes path (and its missing parents) with mode 0755, whatever the umask, and checks that
    /// it is a folder this process can write into. Answers the absolute, normalised path ending
    /// with "/", or "" with error set to one line naming the folder.
    static std::string prepare(const std::string& path, std::string& error);
    /// Makes sub (a plain relative name such as "tmp" or "Pictures/Brimble") inside the
    /// prepared folder root (ending with "/"), mode 0755. Answers its path without a trailing
    /// "/", or "" (logged) when it cannot be made.
    static std::string prepareSub(const std::string& root, const std::string& sub);
};
