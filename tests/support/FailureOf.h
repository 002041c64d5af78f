#pragma once

#include "platform/Failure.h"

#include <functional>
#include <optional>

// The kind of Failure the call throws; nothing when it throws none.
inline std::optional<Failure::Kind> failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Failure &failure) {
        return failure.kind();
    }
    return std::nullopt;
}
