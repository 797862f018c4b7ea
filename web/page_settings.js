// The program's settings on a page come from the address's query, as
// ?GUIKIT_HEAP=2000&GUIKIT_DRIVER=none.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof location === 'undefined') return;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (/^GUIKIT_/.test(name)) ENV[name] = value;
  });
});
