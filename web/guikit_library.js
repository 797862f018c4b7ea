// The canvas driver's way to the page (web/page.js, as globalThis.guikitPage).
// Without a page (under node) there is no screen and the console is the
// process's own.
mergeInto(LibraryManager.library, {
  // 1 when the page has its canvases.
  guikit_page_open_screen: function () {
    if (typeof guikitPage === 'undefined') return 0;
    return guikitPage.driver.OpenScreen() ? 1 : 0;
  },

  guikit_page_has_console: function () {
    return typeof guikitPage === 'undefined' ? 0 : 1;
  },

  guikit_page_pointer_shape: function (rgba, width, height) {
    guikitPage.driver.SetPointerShape(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  },

  // Rows first..first+count-1 of the 640-pixel-wide RGBA picture at rgba.
  guikit_page_present: function (rgba, first, count) {
    const start = rgba + first * 640 * 4;
    guikitPage.driver.Present(HEAPU8.subarray(start, start + count * 640 * 4), first, count);
  },

  // A program's copy, as UTF-8 at text, to the browser's clipboard where the
  // page may write it.
  guikit_page_copy: function (text) {
    const copied = UTF8ToString(text);
    if (typeof navigator !== 'undefined' && navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(copied).catch(() => {});
    }
  },

  guikit_page_toggle_fullscreen: function () {
    guikitPage.driver.ToggleFullscreen();
  },

  guikit_page_pointer: function (x, y, shown) {
    guikitPage.driver.ShowPointer(x, y, shown !== 0);
  },

  // The next input: its kind (0 for none), two numbers into numbers[0..1]
  // and its text as UTF-8 into text (size bytes at most).
  guikit_page_next: function (numbers, text, size) {
    const event = guikitPage.driver.Next();
    if (event === null) return 0;
    HEAP32[numbers >> 2] = event.a | 0;
    HEAP32[(numbers >> 2) + 1] = event.b | 0;
    stringToUTF8(event.text || '', text, size);
    return event.kind;
  },

  // Waits for the next input or ms milliseconds, whichever comes first;
  // with ms < 0, for the next input alone.
  guikit_page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      guikitPage.driver.Wait(ms, function () { wakeUp(0); });
    });
  },

  // Waits for a line typed in the console strip and answered by Enter; its
  // UTF-8 goes to text (size bytes at most). Gives its length in bytes.
  guikit_page_read_line: function (text, size) {
    return Asyncify.handleSleep(function (wakeUp) {
      guikitPage.driver.ReadLine(function (line) {
        wakeUp(stringToUTF8(line, text, size));
      });
    });
  },
});
