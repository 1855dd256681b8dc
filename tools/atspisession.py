"""A private desktop session for an AT-SPI client: a virtual screen and a session bus of its own,
which starts the accessibility bus and registry on demand. Used by tools/screenreader-walk and
tests/app/pcmanfm-folder-menu."""

import os
import subprocess
import time


def wait_for(probe, what, deadline):
    """Polls probe() until it gives something true, up to deadline seconds; then TimeoutError."""
    end = time.monotonic() + deadline
    while True:
        try:
            value = probe()
        except Exception:  # the object may be gone or not there yet
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(what)
        time.sleep(0.05)


def start_session(workdir):
    """Xvfb on a display it picks free and a session bus; returns ([bus, xvfb], environment)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-ac"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displayfd:
        display = displayfd.readline().strip()
    if not display:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    # What the bus starts (the accessibility registry, which clicks and types through the
    # display) must know the display.
    env = dict(os.environ, DISPLAY=":" + display)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    runtime = os.path.join(workdir, "runtime")
    os.mkdir(runtime, 0o700)
    env.update({"DBUS_SESSION_BUS_ADDRESS": address, "XDG_RUNTIME_DIR": runtime})
    return [bus, xvfb], env
