#pragma once
// What lays out a text storage (its layout managers): told after each processed
// batch which characters changed, so that it lays them out again.

#include "platform/text/TextRange.h"

namespace sw {

class TextStorage;

class TextStorageObserver
{
public:
    virtual ~TextStorageObserver() = default;
    // mask: AttributedString::EditFlag bits; editedRange in the new text;
    // invalidatedRange: editedRange widened to whole paragraphs.
    virtual void textStorageEdited(TextStorage& storage, int mask, const TextRange& editedRange,
                                   int changeInLength, const TextRange& invalidatedRange) = 0;
};

} // namespace sw
