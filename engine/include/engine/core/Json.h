// The JSON reader the engine and the game share.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}
