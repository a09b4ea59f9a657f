#pragma once
// The score-file container on libgsf: reads and writes OLE2 compound files
// (the structured storage of the framework's documents). A file is read in
// pieces as they are wanted (platform/qt/GsfFileInput.h): opening a score
// keeps only the archive's next bytes in memory, never the whole file.

#include "platform/CompoundFile.h"

class KGsfCompoundFile final : public KCompoundFile {
 public:
  KContainerRead Read(const std::filesystem::path& path) const override;
  KContainerOpen Open(const std::filesystem::path& path) const override;
  KContainerWrite Write(const std::filesystem::path& path,
                        std::span<const std::uint8_t> contents) const override;
};
