#pragma once

// The framework's progress bar as long operations drive it: they read Value and set it one higher
// per step. The count is kept here, unclamped; a window shows it by overriding changed().

#include <cstdint>

class ProgressBar
{
public:
    virtual ~ProgressBar() = default;

    int32_t Value() const { return value_; }
    void setValue(int32_t value)
    {
        value_ = value;
        changed();
    }
    int32_t Maximum() const { return maximum_; }
    void setMaximum(int32_t maximum)
    {
        maximum_ = maximum;
        changed();
    }

protected:
    virtual void changed() { }

private:
    int32_t value_ = 0;
    int32_t maximum_ = 100;
};
