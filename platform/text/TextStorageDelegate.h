#pragma once
// The one delegate of a text storage: told before and after the storage
// processes a finished batch of edits. During the calls the storage's edited
// mask, range and change in length describe the batch; the delegate may change
// attributes (not characters) of the storage in the second call.

namespace sw {

class TextStorage;

class TextStorageDelegate
{
public:
    virtual ~TextStorageDelegate() = default;
    virtual void textStorageWillProcessEditing(TextStorage& storage) { (void)storage; }
    virtual void textStorageDidProcessEditing(TextStorage& storage) { (void)storage; }
};

} // namespace sw
