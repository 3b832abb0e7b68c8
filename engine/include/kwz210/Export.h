#pragma once
// What the library exports. The engine is built with hidden visibility, so only the
// classes and functions of the public headers that carry KWZ_API are visible to a
// client; everything else stays inside libkwz210.
#define KWZ_API __attribute__((visibility("default")))
