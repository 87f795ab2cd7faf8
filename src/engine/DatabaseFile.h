// DatabaseFile: setting a damaged SQLite file aside under a name that keeps every earlier one.
//
// A write-ahead-log database is up to three files; its "-wal" and "-shm" companions belong to the file they
// were made for and move with it, or SQLite would replay an old log into the new file made in its place.
#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

// The first free name of the form "<file>.broken-<n>", so an earlier broken file is never overwritten.
std::filesystem::path brokenFileName(const std::filesystem::path& file);

// Renames the database and any companions it has; the error of the first rename that failed.
std::error_code moveDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

}
