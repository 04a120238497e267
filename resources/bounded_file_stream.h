#pragma once
// The stream the file parts hand out: a window of one open file.
#include "resources/file_stream.h"

#include <cstdint>
#include <memory>

namespace platform { class File; }

std::unique_ptr<CFileStream> MakeFileStream(std::unique_ptr<platform::File> file, uint64_t start, uint32_t size);
