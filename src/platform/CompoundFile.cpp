/*
 * Keeps the installed score-file container in a function-local static, hands it out by reference,
 * and gives every container a default Open built on its Read.
 */
#include "platform/CompoundFile.h"

#include <stdexcept>

namespace {

std::unique_ptr<KCompoundFile>& Installed() {
  static std::unique_ptr<KCompoundFile> file;
  return file;
}

}  // namespace

KContainerOpen KCompoundFile::Open(const std::filesystem::path& path) const {
  KContainerRead read = Read(path);
  KContainerOpen opened;
  // Copies only the status fields; the bytes then move into a CMemFile.
  static_cast<KContainerStatus&>(opened) = std::move(static_cast<KContainerStatus&>(read));
  if (opened.ok()) opened.archive = std::make_unique<CMemFile>(std::move(read.contents));
  return opened;
}

const KCompoundFile& CurrentCompoundFile() {
  if (!Installed()) throw std::logic_error("no score-file container has been installed");
  return *Installed();
}

std::unique_ptr<KCompoundFile> SetCurrentCompoundFile(std::unique_ptr<KCompoundFile> file) {
  Installed().swap(file);
  return file;
}
