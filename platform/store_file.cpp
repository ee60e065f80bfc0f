#include "platform/store_file.h"

#include <string>

#include "engine/log.h"

namespace platform {

StoreFile StoreFile::Open(const std::filesystem::path& folder, const char* fileName,
                          std::string_view what, std::string_view schema, std::string_view probe) {
  StoreFile file;
  const std::string inMemory = std::string(what) + " kept in memory only";
  if (folder.empty()) {
    engine::Log::Info(inMemory);
    return file;
  }
  file.path = folder / fileName;
  if (!DataFolder::EnsureWritable(folder)) {
    engine::Log::Error(inMemory + ": " + folder.string() + " can't be written");
    file.db = SqliteDatabase::OpenReadOnly(file.path);
    file.readOnly = true;
    return file;
  }
  SqliteDatabase::Outcome outcome;
  file.db = SqliteDatabase::Open(file.path, schema, probe, outcome);
  return file;
}

}  // namespace platform
