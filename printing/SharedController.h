#pragma once
// The one shared instance of a print controller: made on first use, dropped
// only by tests.

#include <memory>

template <typename Controller> class SharedController
{
public:
    static Controller& instance()
    {
        if (!slot())
            slot() = std::make_unique<Controller>();
        return *slot();
    }
    static void reset() { slot().reset(); }
    // The instance when one was made, else null.
    static Controller* existing() { return slot().get(); }

private:
    static std::unique_ptr<Controller>& slot()
    {
        static std::unique_ptr<Controller> shared;
        return shared;
    }
};
