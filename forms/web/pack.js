// Writes a web page from its template (forms/web/page.html.in, as
// forms_web_page configured it), the forms' markup that the program wrote
// with the layer's markup writer (Markup.cpp: the title on its first line,
// the forms on its second), forms/web/loader.js (configured likewise), the
// module that Emscripten linked, the runtime it wrote for that module and
// the module of forms/web/unpack.wat, which takes the first out of the page:
// one file, the script inside the page, because a script in a file of its
// own costs a page opened from file:// about half its time again.
// forms_web_page in forms/web/CMakeLists.txt runs it after every link, with
// node and the minifiers that forms/web/minify/package-lock.json pins.
//
//   node pack.js PAGE MARKUP LOADER RUNTIME.js MODULE.wasm UNPACK.wasm OUT.html OUT.csp
//
// OUT.csp gets the Content-Security-Policy that lets the page run, as a
// server sends it: its one script element by its hash, and the compiling of
// WebAssembly.
//
// The module goes into a JavaScript string of one character a byte: the
// byte's own character, or an escape where the string or the HTML parser
// would not keep it as it is. A string cannot hold LF, CR, '"' and '\' as
// they are; the parser of a script element turns NUL into U+FFFD and CR
// into LF, ends the script at "</script" and reads "<!--" as the start of
// a comment-like block in which the end tag no longer ends it, so a '/' or
// a '!' after '<' is escaped as well ("\/", "\!", which are the same
// characters to JavaScript). Each byte is XORed with the same mask first,
// the one of the 256 whose string gzips smallest: NUL is among the module's
// commonest bytes and its escape costs, and the mask gives it a character
// that needs none. The characters from 128 to 255 are two bytes each in
// UTF-8, so the page starts with a byte order mark, which makes every
// browser read it as UTF-8 whatever a server says, and the loader takes them
// out of it with unpack.wat's module, as their UTF-8. Before the page is
// written, the string is read back as JavaScript reads it, unpacked as the
// loader unpacks it and compared with the module, and the script is checked
// for anything the parser would change.
//
// The template's markup and style sheet are minified by html-minifier-terser
// (with clean-css for the sheet) before anything is filled in. The loader
// with the runtime in it is minified by terser (Emscripten
// minifies its runtime only with the Closure compiler, which Debian does not
// have). Every name inside the loader is its own, so terser may shorten them
// all; and with pure_new it drops the heap views that no function of the
// back end reads, since making a typed array has no effect but the array.
// The minified script begins with the compile hint that its functions are
// called as the page loads (allFunctionsCalledOnLoad, which Chromium reads):
// the engine then compiles them with the script, where it would stop at the
// first call of each, inside the start, to read it again and compile it.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const htmlMinifier = require("html-minifier-terser");
const terser = require("terser");
const zlib = require("zlib");

function fail(message) {
  process.stderr.write(`pack.js: ${message}\n`);
  process.exit(1);
}

const ESCAPES = {0x0a: "\\n", 0x0d: "\\r", 0x22: '\\"', 0x5c: "\\\\"};
const isDigit = b => b >= 0x30 && b <= 0x39;

// The module's bytes, each XORed with mask, as the text of a string literal.
function moduleString(bytes, mask) {
  const moved = bytes.map(b => b ^ mask);
  const parts = [];
  for (let i = 0; i < moved.length; i++) {
    const b = moved[i];
    if (b === 0) parts.push(isDigit(moved[i + 1]) ? "\\x00" : "\\0");  // "\01" would be one character, 1
    else if ((b === 0x2f || b === 0x21) && moved[i - 1] === 0x3c) parts.push("\\" + String.fromCharCode(b));
    else parts.push(ESCAPES[b] || String.fromCharCode(b));
  }
  return parts.join("");
}

// Reads the string back as JavaScript does and unpacks it as the loader
// does, with the module of unpack.wat (the file unpackFile) and the mask.
function checkModuleString(text, bytes, mask, unpack, unpackFile) {
  const back = new Function(`"use strict"; return "${text}";`)();
  const memory = new WebAssembly.Memory({initial: (back.length >> 15) + 1});
  const utf8 = new TextEncoder().encodeInto(back, new Uint8Array(memory.buffer)).written;
  let out;
  try {
    const unpacker = new WebAssembly.Instance(new WebAssembly.Module(unpack), {js: {memory}});
    out = new Uint8Array(memory.buffer, 0, unpacker.exports.unpack(utf8, mask));
  } catch (e) {
    fail(`${unpackFile} does not unpack as the loader has it: ${e.message}`);
  }
  if (out.length !== bytes.length || bytes.some((b, i) => out[i] !== b))
    fail(`the module's string does not unpack as the module with ${unpackFile}`);
}

async function main() {
  const args = process.argv.slice(2);
  if (args.length !== 8)
    fail("usage: node pack.js PAGE MARKUP LOADER RUNTIME.js MODULE.wasm UNPACK.wasm OUT.html OUT.csp");
  const [pageFile, markupFile, loader, runtimeFile, moduleFile, unpackFile, out, outCsp] = args;
  const lines = fs.readFileSync(markupFile, "utf8").split("\n");
  if (lines.length !== 3 || lines[2] !== "" || !lines[1].startsWith("<"))
    fail(`${markupFile} is not a title and the forms' markup, each on a line of its own`);
  const [title, markup] = lines;
  let page;
  try {
    page = await htmlMinifier.minify(fs.readFileSync(pageFile, "utf8"), {
      collapseWhitespace: true, removeComments: true, minifyCSS: true});
  } catch (e) {
    fail(`html-minifier-terser cannot minify ${pageFile}: ${e.message}`);
  }
  for (const field of ["@TITLE@", "@MARKUP@", "<script>@SCRIPT@</script>"])
    if (page.split(field).length !== 2) fail(`${pageFile} must hold ${field} once`);
  // The loader's comments name its fields too.
  const template = fs.readFileSync(loader, "utf8").split("\n").filter(l => !l.trim().startsWith("//")).join("\n");
  const runtime = fs.readFileSync(runtimeFile, "utf8").trim();
  // The loader's WebAssembly stands in for the one call the minimal runtime makes.
  const calls = runtime.match(/\bWebAssembly\.\w+/g) || [];
  if (calls.join() !== "WebAssembly.instantiate")
    fail(`${runtimeFile} uses ${calls.join(", ") || "no WebAssembly call"}, where ${loader} stands in for ` +
         "WebAssembly.instantiate alone: is it Emscripten's MINIMAL_RUNTIME?");
  if (!/^var Module\s*=\s*Module;/.test(runtime))
    fail(`${runtimeFile} does not begin with 'var Module=Module;', which keeps ${loader}'s Module`);
  for (const field of ['"@MODULE@"', "@RUNTIME@", '"@MASK@"', '"@UNPACK@"'])
    if (template.split(field).length !== 2) fail(`${loader} must hold ${field} once, in code`);
  const module = fs.readFileSync(moduleFile);
  let best = null;
  for (let mask = 0; mask < 256; mask++) {
    const text = moduleString(module, mask);
    const size = zlib.gzipSync(text, {level: 9}).length;
    if (!best || size < best.size) best = {mask, text, size};
  }
  const {mask, text} = best;
  const unpack = fs.readFileSync(unpackFile);
  checkModuleString(text, module, mask, unpack, unpackFile);
  // Each field filled in one pass, so that no text put in is read for a field again.
  const fields = {"@RUNTIME@": runtime, '"@MASK@"': String(mask), '"@UNPACK@"': `[${unpack.join(",")}]`};
  const script = template.replace(/@RUNTIME@|"@MASK@"|"@UNPACK@"/g, field => fields[field]);
  // The module's string goes in after, so that terser need not read it.
  let code;
  try {
    code = (await terser.minify(script, {compress: {pure_new: true, passes: 2}, mangle: true})).code;
  } catch (e) {
    fail(`terser cannot minify ${loader} with ${runtimeFile} in it: ${e.message}`);
  }
  if (code.split('"@MODULE@"').length !== 2) fail(`terser's script does not hold "@MODULE@" once`);
  const packed = "//# allFunctionsCalledOnLoad\n" + code.replace("@MODULE@", () => text);
  // What the HTML parser would change or end early, outside the module's string too.
  const changed = packed.match(/\0|\r|<\/script|<!--/i);
  if (changed) fail(`the script holds ${JSON.stringify(changed[0])}, which the page's parser would not keep`);
  // The page's fields too: a caption that held "@SCRIPT@" would otherwise
  // take the script.
  const filled = {"@TITLE@": title, "@MARKUP@": markup, "@SCRIPT@": packed};
  const html = page.replace(/@TITLE@|@MARKUP@|@SCRIPT@/g, field => filled[field]);
  if (html.split("<script>").length !== 2) fail(`${pageFile} must hold one script element`);
  fs.writeFileSync(out, "\ufeff" + html);
  const element = html.slice(html.indexOf("<script>") + "<script>".length, html.indexOf("</script>"));
  const hash = crypto.createHash("sha256").update(element, "utf8").digest("base64");
  fs.writeFileSync(outCsp, `script-src 'sha256-${hash}' 'wasm-unsafe-eval'\n`);
}

main();
