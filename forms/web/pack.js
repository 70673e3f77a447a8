// Writes a web page from its markup (forms/web/page.html.in, as
// forms_web_page configured it), forms/web/loader.js, the module that
// Emscripten linked, the runtime it wrote for that module and the module of
// forms/web/unpack.wat, which takes the first out of the page: one file, the
// script inside the page, because a script in a file of its own costs a page
// opened from file:// about half its time again. forms_web_page in
// forms/web/CMakeLists.txt runs it after every link, with node and acorn,
// which Emscripten itself needs.
//
//   node pack.js PAGE LOADER RUNTIME.js MODULE.wasm UNPACK.wasm DESCRIPTION OUT.html
//
// The module goes into a JavaScript string of one character a byte: the
// byte's own character, or an escape where the string or the HTML parser
// would not keep it as it is. A string cannot hold LF, CR, '"' and '\' as
// they are; the parser of a script element turns NUL into U+FFFD and CR
// into LF, ends the script at "</script" and reads "<!--" as the start of
// a comment-like block in which the end tag no longer ends it, so a '/' or
// a '!' after '<' is escaped as well ("\/", "\!", which are the same
// characters to JavaScript). Each byte is XORed with the same mask first,
// the one of the 256 whose string gzips smallest, since NUL is the module's
// second most common byte and its escape costs (when the mask was chosen,
// the best one took 359 B off the gzip size, where the best shift took
// 306). Gzip takes the string to within a few per cent of the module's own
// gzip size (about 260 B more, nearly all of it the characters from 128 to
// 255), where base64 costs a third more. The characters from 128 to 255
// are two bytes each in UTF-8, so the page starts with a byte order mark,
// which makes every browser read it as UTF-8 whatever a server says, and
// the loader takes them out of it with unpack.wat's module, as their
// UTF-8. Before the page is written, the string is read back as JavaScript
// reads it, unpacked as the loader unpacks it and compared with the module,
// and the script is checked for anything the parser would change.
//
// Then every function's own names (parameters, variables, inner functions)
// get the shortest names that change no reference, as a minifier would:
// Emscripten minifies the runtime's names only with the Closure compiler,
// which Debian does not have. That takes 0.4 KB off the gzip size.
"use strict";
const fs = require("fs");
const zlib = require("zlib");
const acorn = require("acorn");
const walk = require("acorn-walk");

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
// does, with the module of unpack.wat (the file unpackFile).
function checkModuleString(text, bytes, mask, unpack, unpackFile) {
  const back = new Function(`"use strict"; return "${text}";`)();
  const utf8 = new TextEncoder().encode(back);
  const memory = new WebAssembly.Memory({initial: (utf8.length >> 16) + 1});
  new Uint8Array(memory.buffer).set(utf8);
  let out;
  try {
    const unpacker = new WebAssembly.Instance(new WebAssembly.Module(unpack), {js: {memory}});
    out = new Uint8Array(memory.buffer, 0, unpacker.exports.unpack(utf8.length, mask));
  } catch (e) {
    fail(`${unpackFile} does not unpack as the loader has it: ${e.message}`);
  }
  if (out.length !== bytes.length || bytes.some((b, i) => out[i] !== b))
    fail(`the module's string does not unpack as the module with ${unpackFile}`);
}

// The names a renamed binding may take, shortest first.
const RESERVED = new Set(["do", "if", "in", "for", "let", "new", "try", "var", "int", "NaN", "case", "else", "enum",
  "eval", "this", "void", "with", "null", "true", "byte", "char", "goto", "long"]);
const FIRST = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$";
const REST = FIRST + "0123456789";
function* shortNames() {
  for (const a of FIRST) yield a;
  for (const a of FIRST) for (const b of REST) if (!RESERVED.has(a + b)) yield a + b;
  for (const a of FIRST) for (const b of REST) for (const c of REST) if (!RESERVED.has(a + b + c)) yield a + b + c;
}

// The scopes are the functions: let, const and catch names count as their
// function's, which keeps every reference where it was, since each name of
// a function gets one new name, whichever block declares it.
function minify(code) {
  const ast = acorn.parse(code, {ecmaVersion: 2020, sourceType: "script"});
  const program = {node: ast, parent: null, names: new Map(), refs: []};
  const scopes = [program];
  const scopeOf = new Map([[ast, program]]);
  const declare = (scope, id) => {
    if (!scope.names.has(id.name)) scope.names.set(id.name, {name: id.name, scope, nodes: [], uses: 0});
    const binding = scope.names.get(id.name);
    binding.nodes.push(id);
  };
  const functionScope = ancestors => {
    for (let i = ancestors.length - 2; i >= 0; i--) if (scopeOf.has(ancestors[i])) return scopeOf.get(ancestors[i]);
    return program;
  };
  const patternIds = (pattern, out) => {
    if (pattern.type === "Identifier") out.push(pattern);
    else fail(`a ${pattern.type} in a declaration, which this packer does not rename`);
    return out;
  };
  // First the scopes, outer before inner (the walk calls back after a
  // node's children), and what each declares.
  const functions = [];
  walk.fullAncestor(ast, (node, _state, ancestors) => {
    if (/Function/.test(node.type)) functions.push({node, ancestors: ancestors.slice()});
  });
  functions.sort((a, b) => a.node.start - b.node.start);
  for (const {node, ancestors} of functions) {
    const scope = {node, parent: functionScope(ancestors), names: new Map(), refs: []};
    scopes.push(scope);
    scopeOf.set(node, scope);
    if (node.type === "FunctionDeclaration") declare(scope.parent, node.id);
    else if (node.id) declare(scope, node.id);
    for (const p of node.params) for (const id of patternIds(p, [])) declare(scope, id);
  }
  const declared = new Set();
  walk.fullAncestor(ast, (node, _state, ancestors) => {
    if (node.type === "VariableDeclarator") {
      for (const id of patternIds(node.id, [])) {
        declare(functionScope(ancestors), id);
        declared.add(id);
      }
    } else if (node.type === "CatchClause" && node.param) {
      for (const id of patternIds(node.param, [])) {
        declare(functionScope(ancestors), id);
        declared.add(id);
      }
    } else if (node.type === "WithStatement" || (node.type === "Identifier" && node.name === "eval")) {
      fail("the script uses with or eval, which could see any name");
    } else if (node.type === "Property" && node.shorthand) {
      fail("a shorthand property, whose name is also a value");
    } else if (/^Class/.test(node.type)) {
      fail("a class, whose scope this packer does not follow");
    }
  });
  for (const scope of scopes)
    for (const b of scope.names.values()) for (const id of b.nodes) declared.add(id);
  // Then every name that is a reference, resolved to its binding or to a global.
  const globals = new Set();
  walk.fullAncestor(ast, (node, _state, ancestors) => {
    if (node.type !== "Identifier" || declared.has(node)) return;
    const parent = ancestors[ancestors.length - 2];
    if (parent.type === "MemberExpression" && parent.property === node && !parent.computed) return;
    if ((parent.type === "Property" || parent.type === "MethodDefinition") && parent.key === node && !parent.computed)
      return;
    if (/Labeled|Break|Continue/.test(parent.type)) return;
    let scope = functionScope(ancestors);
    const from = scope;
    while (scope && !scope.names.has(node.name)) scope = scope.parent;
    if (!scope || scope === program) {
      globals.add(node.name);
      from.refs.push({node, binding: null});
    } else {
      const binding = scope.names.get(node.name);
      binding.nodes.push(node);
      binding.uses++;
      from.refs.push({node, binding});
    }
  });
  // Outer scopes first, so that an inner scope knows the outer names it must not hide.
  const inside = (scope, outer) => {
    for (let s = scope; s; s = s.parent) if (s === outer) return true;
    return false;
  };
  for (const scope of scopes) {
    if (scope === program) continue;
    const taken = new Set(globals);
    for (const other of scopes)
      if (inside(other, scope))
        for (const ref of other.refs)
          if (ref.binding && ref.binding.scope !== scope && !inside(ref.binding.scope, scope))
            taken.add(ref.binding.newName);
    const bindings = [...scope.names.values()].sort((a, b) => b.uses + b.nodes.length - a.uses - a.nodes.length);
    const names = shortNames();
    for (const b of bindings) {
      let name;
      do name = names.next().value; while (taken.has(name));
      b.newName = name;
      taken.add(name);
    }
  }
  const edits = [];
  for (const scope of scopes)
    for (const b of scope.names.values())
      if (b.newName) for (const id of new Set(b.nodes)) edits.push([id.start, id.end, b.newName]);
  edits.sort((a, b) => b[0] - a[0]);
  for (const [start, end, name] of edits) code = code.slice(0, start) + name + code.slice(end);
  return code;
}

// The runtime makes a view of every type on the heap, where the back end's
// functions read and write bytes alone: a view that nothing else names goes,
// with its name in the declaration (HEAP8 to HEAPF64 less HEAPU8: 64 B of
// gzip). The runtime's shape is checked, so that a new one fails here.
function dropUnusedViews(runtime, file) {
  const declaration = /\bvar ((?:HEAP\w+,)*HEAP\w+);/;
  const names = (runtime.match(declaration) || fail(`${file} declares no heap views`))[1].split(",");
  const kept = [];
  for (const name of names) {
    const made = new RegExp(`\\b${name}=new \\w+Array\\(\\w+\\);?`);
    if (!made.test(runtime)) fail(`${file} declares ${name}, but does not make it as 'NAME=new TypeArray(buffer)'`);
    // Named twice: where it is declared and where it is made.
    if (runtime.split(new RegExp(`\\b${name}\\b`)).length > 3) kept.push(name);
    else runtime = runtime.replace(made, "");
  }
  return runtime.replace(declaration, () => (kept.length ? `var ${kept.join(",")};` : ""));
}

function main() {
  const args = process.argv.slice(2);
  if (args.length !== 7) fail("usage: node pack.js PAGE LOADER RUNTIME.js MODULE.wasm UNPACK.wasm DESCRIPTION OUT.html");
  const [pageFile, loader, runtimeFile, moduleFile, unpackFile, description, out] = args;
  const page = fs.readFileSync(pageFile, "utf8");
  const template = fs.readFileSync(loader, "utf8");
  const runtime = dropUnusedViews(fs.readFileSync(runtimeFile, "utf8").trim(), runtimeFile);
  // The loader's WebAssembly stands in for the one call the minimal runtime makes.
  const calls = runtime.match(/\bWebAssembly\.\w+/g) || [];
  if (calls.join() !== "WebAssembly.instantiate")
    fail(`${runtimeFile} uses ${calls.join(", ") || "no WebAssembly call"}, where ${loader} stands in for ` +
         "WebAssembly.instantiate alone: is it Emscripten's MINIMAL_RUNTIME?");
  if (!/^var Module\s*=\s*Module;/.test(runtime))
    fail(`${runtimeFile} does not begin with 'var Module=Module;', which keeps ${loader}'s Module`);
  if (page.split("\n@SCRIPT@</script>").length !== 2) fail(`${pageFile} must hold @SCRIPT@</script> once, on a line of its own`);
  // The loader's comments and indentation are for its reader.
  const lines = template.split("\n").map(l => l.trim()).filter(l => l && !l.startsWith("//"));
  for (const field of ['"@MODULE@"', "@RUNTIME@", "@DESCRIPTION@", '"@MASK@"', '"@UNPACK@"'])
    if (lines.join("\n").split(field).length !== 2) fail(`${loader} must hold ${field} once, in code`);
  const text = JSON.stringify(description).slice(1, -1);
  // A placeholder string while renaming, so that the parser need not read the module.
  const script = lines.join("\n").replace("@DESCRIPTION@", () => text).replace("@RUNTIME@", () => runtime);
  const code = minify(script);
  const module = fs.readFileSync(moduleFile);
  let best = null;
  for (let mask = 0; mask < 256; mask++) {
    const text = moduleString(module, mask);
    const size = zlib.gzipSync(text, {level: 9}).length;
    if (!best || size < best.size) best = {mask, text, size};
  }
  const unpack = fs.readFileSync(unpackFile);
  checkModuleString(best.text, module, best.mask, unpack, unpackFile);
  const packed = code.replace('"@MASK@"', best.mask).replace('"@UNPACK@"', `[${unpack.join(",")}]`)
    .replace("@MODULE@", () => best.text);
  // What the HTML parser would change or end early, outside the module's string too.
  const changed = packed.match(/\0|\r|<\/script|<!--/i);
  if (changed) fail(`the script holds ${JSON.stringify(changed[0])}, which the page's parser would not keep`);
  fs.writeFileSync(out, "\ufeff" + page.replace("@SCRIPT@", () => packed));
}

main();
