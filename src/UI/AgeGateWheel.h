#pragma once

#include <cstdint>

namespace kz2::agegate {

inline constexpr std::int32_t FirstYear = 1900;
inline constexpr std::int32_t EarliestCurrentYear = 2026; // a clock that says less is wrong
inline constexpr float PageWidth = 200.0f; // points
inline constexpr std::int32_t EmptyPage = 15; // between age 15 and age 16
inline constexpr std::int32_t LeadingCells = 6; // repeats of the last pages before page 0
inline constexpr std::int32_t TrailingCells = 4; // repeats of the first pages after the last

// The year the wheel counts from.
std::int32_t currentYear(std::int32_t clockYear);
// Pages of the wheel: one a year of age, and the empty page.
std::int32_t pageCount(std::int32_t year);
// The age a page stands for; 0 for the empty page.
std::int32_t ageOfPage(std::int32_t page);
// The page that cell `cell` shows, with the loop's repeats at both ends.
std::int32_t pageOfCell(std::int32_t cell, std::int32_t pages);
// How far a cell's year stands forward (1 in the middle, 0 half a page or more away) for its
// distance from the middle in points.
float cellLift(float distance);

} // namespace kz2::agegate
