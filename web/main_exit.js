// A program that has waited (the idle step and Delay sleep through
// asyncify) returns from main long after the runtime's own call to it has
// come back; its exit code then ends the program here, as a return from
// main does otherwise.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (!Asyncify.currData) return;
  Asyncify.whenDone().then(function (code) {
    try {
      exit(code);
    } catch (error) {
      if (!(error instanceof ExitStatus)) throw error;  // how exit unwinds
    }
  }, function (error) {
    if (error instanceof ExitStatus) return;
    abort(error);
  });
});
