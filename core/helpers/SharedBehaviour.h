#pragma once

#include "core/helpers/SingletonBehaviour.h"

namespace Modules::General {

// A persistent component with nothing of its own: it hosts the routines of AsyncOperationExtension.
class SharedBehaviour final : public SingletonBehaviour<SharedBehaviour> {};

}  // namespace Modules::General
