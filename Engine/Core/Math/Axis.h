// EAxis: names the three local axes of a matrix or transform.
#pragma once

namespace EAxis
{
enum Type
{
    None,
    X,
    Y,
    Z,
};
} // namespace EAxis
