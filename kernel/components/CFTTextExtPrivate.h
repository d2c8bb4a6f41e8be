#pragma once
// The process-wide counter of linked-text ids, shared by construction and reading.
#include <cstdint>

std::int32_t nextTextExtID();
// Moves the counter past an id read from a document.
void noteTextExtID(std::int32_t id);
