// Under node the program's settings come from the process's environment,
// and its name from its file.
Module['thisProgram'] = require('path').basename(process.argv[1] || 'program', '.js');
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of Object.keys(process.env)) {
    if (/^GUIKIT_/.test(name)) ENV[name] = process.env[name];
  }
});
