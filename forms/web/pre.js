// Runs before the program's module starts: a module that cannot load or
// start (a browser without WebAssembly, say) says so in the page too.
// (showProblem is the page's: forms/web/page.html.in.)
Module["onAbort"] = function(what) { showProblem("The calculator could not start: " + what); };
