// Runs before the program's module starts: a module that cannot load or
// start (a browser without WebAssembly, say) says so in the page too.
Module["onAbort"] = function(what) {
  var note = document.createElement("p");
  note.className = "error";
  note.setAttribute("role", "alert");
  note.lang = "en";
  note.textContent = "The calculator could not start: " + what;
  document.body.append(note);
};
