/*
 * Opens its own xcb connection and turns key, button and motion calls into XTEST fake input on the
 * root window. The constructor records why input is unavailable, if it is. The press, release and
 * move methods then go through fake(), which sends one request and flushes it. Flushing does not
 * wait, so sync() has to follow where the input must have been handled.
 */
#include "xserverinput.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

XServerInput::XServerInput() : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection)) {
        m_unavailable = "no connection to the X server";
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    xcb_test_get_version_reply_t *version =
        xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr);
    if (!version)
        m_unavailable = "the X server has no XTEST extension";
    free(version);
}

XServerInput::~XServerInput()
{
    // xcb_connect() gives an object even when connecting fails, so it is released in that case
    // too.
    xcb_disconnect(m_connection);
}

uint8_t XServerInput::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
    uint8_t keycode = 0;
    if (mapping) {
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKey = mapping->keysyms_per_keycode;
        // The table is flat, perKey keysyms to a keycode: with min_keycode 8 and perKey 7, entry
        // 15 belongs to keycode 8 + 15 / 7 = 10. Without a match the result stays 0.
        for (int i = 0; i < count * perKey && !keycode; ++i) {
            if (keysyms[i] == keysym)
                keycode = uint8_t(setup->min_keycode + i / perKey);
        }
    }
    free(mapping);
    return keycode;
}

void XServerInput::fake(uint8_t type, uint8_t detail, const QPoint &at)
{
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, int16_t(at.x()), int16_t(at.y()), 0);
    xcb_flush(m_connection);
}

void XServerInput::pressKey(uint32_t keysym)
{
    fake(XCB_KEY_PRESS, keycodeOf(keysym));
}

void XServerInput::releaseKey(uint32_t keysym)
{
    fake(XCB_KEY_RELEASE, keycodeOf(keysym));
}

void XServerInput::moveTo(const QPoint &global)
{
    fake(XCB_MOTION_NOTIFY, 0, global);
}

void XServerInput::pressButton(int button)
{
    fake(XCB_BUTTON_PRESS, uint8_t(button));
}

void XServerInput::releaseButton(int button)
{
    fake(XCB_BUTTON_RELEASE, uint8_t(button));
}

void XServerInput::sync()
{
    // The server answers a connection's requests in order, so the reply's arrival matters and its
    // content does not.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
