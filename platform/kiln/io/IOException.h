#pragma once

#include "core/system/Exceptions.h"

namespace Modules::Kiln::IO {

// A failure of the file system (open, read, write, rename, flush).
MODULES_DECLARE_EXCEPTION(IOException, Modules::General::SystemException)
MODULES_DECLARE_EXCEPTION(EndOfStreamException, IOException)

}  // namespace Modules::Kiln::IO

namespace Modules::Kiln {
MODULES_DECLARE_EXCEPTION(NotImplementedException, Modules::General::SystemException)
}  // namespace Modules::Kiln
