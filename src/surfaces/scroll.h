#pragma once
// A scroll bar as the windows' logic drives it: value 0..32767 unless set otherwise, the
// steps of an arrow click and of a click beside the thumb, and visibility. A Qt adapter
// (qt_scroll.h) and a plain implementation for tests.

#include <functional>

class ScrollBar {
public:
    virtual ~ScrollBar() = default;
    virtual void setValue(int v) = 0;
    virtual int value() const = 0;
    virtual void setSmallChange(int step) = 0;
    virtual void setLargeChange(int step) = 0;
    virtual int smallChange() const = 0;
    virtual int largeChange() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// Keeps the values; `onChange` stands for the Change event.
class PlainScrollBar : public ScrollBar {
public:
    void setValue(int v) override {
        v = v < 0 ? 0 : (v > max ? max : v);
        if (v == value_) return;
        value_ = v;
        if (onChange) onChange(v);
    }
    int value() const override { return value_; }
    void setSmallChange(int s) override { small_ = s; }
    void setLargeChange(int s) override { large_ = s; }
    int smallChange() const override { return small_; }
    int largeChange() const override { return large_; }
    void setVisible(bool v) override { visible = v; }

    int max = 32767;
    bool visible = true;
    std::function<void(int)> onChange;

private:
    int value_ = 0, small_ = 1, large_ = 10;
};
