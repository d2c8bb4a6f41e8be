#pragma once
// A LightScribe host library call that did not answer success (1): its code.

#include <exception>

namespace LightScribe {

class LSException : public std::exception
{
public:
    explicit LSException(int code) : mCode(code) {}
    int code() const noexcept { return mCode; }
    const char* what() const noexcept override { return "LightScribe host library call failed"; }

private:
    int mCode;
};

} // namespace LightScribe
