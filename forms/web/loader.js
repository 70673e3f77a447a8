// The page's script, which pack.js fills in and writes into the page after
// the forms' markup: the program's module, as a string of one character a
// byte, and the runtime Emscripten writes for it, in a block and a function
// of their own, so that the page's globals stay its own. The module comes
// first, which gzips smaller than after the code. It is compiled and started
// at once, while the page is still being read: nothing waits for a later
// task, and a page opened from file:// fetches nothing, where the browser
// would refuse the fetch of a .wasm. forms_web_page fills in the program's
// texts: its description and its words for a start that failed and why.
{
let text = "@MODULE@";
(function(wasm) {
  // The script runs: the page's note after it that says it did not is never
  // drawn (page.html.in), and goes once the page has been read.
  var root = document.documentElement;
  root.className = "started";
  document.addEventListener("DOMContentLoaded", function() {
    root.querySelector(".blocked").remove();
  });

  // A note that the program did not start, in the page's language with the
  // reason where it has one, and no space between its sentences, as that
  // language is written, then the English detail (the layer's and the
  // browser's reasons are English only). The window stays as the markup
  // drew it, but for a fault of the layer's, which hides it (WebBackend.cpp).
  function showProblem(english, local) {
    var note = document.createElement("p"), detail = document.createElement("span");
    note.className = "error";
    note.setAttribute("role", "alert");
    detail.lang = "en";
    detail.textContent = english;
    note.append("@NOT_STARTED@" + (local || ""), detail);
    document.body.append(note);
  }

  // Why the module could not load or start, in the page and in the console:
  // a browser without WebAssembly, or one that does not compile it (a
  // site's policy that refuses it, say).
  function fail(what) {
    console.error(what);
    showProblem("@DESCRIPTION@ could not start: " + what,
                !wasm ? "@NO_WEBASSEMBLY@" : what instanceof wasm.CompileError ? "@NOT_COMPILED@" : "");
  }

  function start() {
    if (!wasm) throw "this browser has no WebAssembly";
    // A character of the string is one byte of the module XORed with a mask
    // that pack.js chooses and writes in place of "@MASK@" (it says why),
    // so every one is below 256. The browser's encoder writes the string as
    // UTF-8 straight into a memory of its own, at most two bytes a
    // character, where the module of unpack.wat, whose bytes pack.js writes
    // in place of "@UNPACK@", writes the module's bytes over it and returns
    // their count.
    var memory = new wasm.Memory({initial: (text.length >> 15) + 1});
    var utf8 = new TextEncoder().encodeInto(text, new Uint8Array(memory.buffer)).written;
    var unpacker = new wasm.Instance(new wasm.Module(new Uint8Array("@UNPACK@")), {js: {memory: memory}});
    var Module = {wasm: new Uint8Array(memory.buffer, 0, unpacker.exports.unpack(utf8, "@MASK@"))};
    // The runtime instantiates Module.wasm through WebAssembly.instantiate,
    // which would finish in a later task; this one does it now.
    var WebAssembly = {
      instantiate: function(module, imports) {
        var output = {instance: new wasm.Instance(new wasm.Module(module), imports)};
        return {then: function(ready) { ready(output); }};
      }
    };
    @RUNTIME@
  }

  try {
    start();
  } catch (e) {
    fail(e);
  }
})(typeof WebAssembly == "object" ? WebAssembly : null);
}
