// Under node the program's settings come from the process's environment.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of Object.keys(process.env)) {
    if (/^GUIKIT_/.test(name)) ENV[name] = process.env[name];
  }
});
