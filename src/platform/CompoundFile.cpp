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
  opened.error = read.error;
  opened.message = std::move(read.message);
  opened.compound = read.compound;
  opened.hasEmbeddedItems = read.hasEmbeddedItems;
  if (read.ok()) opened.archive = std::make_unique<CMemFile>(std::move(read.contents));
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
