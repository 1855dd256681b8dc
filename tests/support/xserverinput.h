#pragma once

#include <QPoint>

#include <cstdint>

struct xcb_connection_t;

// A keyboard and a mouse on the X server itself (its XTEST extension), through a connection of
// their own: the server delivers what they do as it delivers a real device's input, and repeats
// a key held down by itself.
class XServerInput
{
public:
    XServerInput();
    ~XServerInput();
    XServerInput(const XServerInput &) = delete;
    XServerInput &operator=(const XServerInput &) = delete;

    // Empty when the server takes input this way, else why not.
    const char *unavailable() const { return m_unavailable; }

    // Keys by their X keysym (0xff0d Return, 0xff1b Escape, ...).
    void pressKey(uint32_t keysym);
    void releaseKey(uint32_t keysym);
    void moveTo(const QPoint &global);
    void pressButton(int button = 1);
    void releaseButton(int button = 1);
    // Sent and handled by the server: what came before has been delivered.
    void sync();

private:
    uint8_t keycodeOf(uint32_t keysym) const;
    void fake(uint8_t type, uint8_t detail, const QPoint &at = {});

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    const char *m_unavailable = nullptr;
};
