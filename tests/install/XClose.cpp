// Presses the close button of a program's windows as a window manager does: the X
// server's WM_DELETE_WINDOW message to each top-level window whose _NET_WM_PID is the
// program's. It waits for the program's first window up to 30 s.
//   kwz_x_close <pid>      (on the display that DISPLAY names)
// Exit status 0 once a message went out, 1 when no window of the program appeared.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long WindowPid(Display* server, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(server, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// Sends the close message to every top-level window of pid; how many it sent.
int CloseWindowsOf(Display* server, long pid) {
  const Atom pidAtom = XInternAtom(server, "_NET_WM_PID", False);
  const Atom protocols = XInternAtom(server, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(server, "WM_DELETE_WINDOW", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(server, DefaultRootWindow(server), &root, &parent, &children, &count) == 0) return 0;
  int sent = 0;
  for (unsigned int i = 0; i < count; ++i) {
    if (WindowPid(server, children[i], pidAtom) != pid) continue;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = children[i];
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(server, children[i], False, NoEventMask, &event) != 0) ++sent;
  }
  if (children != nullptr) XFree(children);
  XFlush(server);
  return sent;
}

// A window may go between the listing and the question to it (the program's own
// short-lived windows): that is no failure here.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long pid = std::strtol(argv[1], nullptr, 10);
  Display* server = XOpenDisplay(nullptr);
  if (server == nullptr) {
    std::fputs("kwz_x_close: no X display\n", stderr);
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  int sent = 0;
  for (int tries = 0; tries < 3000 && sent == 0; ++tries) {
    sent = CloseWindowsOf(server, pid);
    if (sent == 0) ::usleep(10000);
  }
  XCloseDisplay(server);
  if (sent == 0) std::fprintf(stderr, "kwz_x_close: no window of process %ld appeared\n", pid);
  return sent > 0 ? 0 : 1;
}
