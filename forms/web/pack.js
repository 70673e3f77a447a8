// Writes a web page's script from forms/web/loader.js, the module that
// Emscripten linked and the runtime it wrote for that module; forms_web_page
// in forms/web/CMakeLists.txt runs it after every link, with node and
// acorn, which Emscripten itself needs.
//
//   node pack.js LOADER RUNTIME.js MODULE.wasm DESCRIPTION OUT.js
//
// The module goes into a JavaScript string of one character a byte: the
// byte's own character, and an escape for the four that a string cannot hold
// as they are (LF, CR, '"' and '\'). Gzip takes that to within 3 % of the
// module's own gzip size, where base64 costs a third more. The characters
// from 128 to 255 are two bytes each in UTF-8, so the file starts with a byte
// order mark, which makes every browser read it as UTF-8 whatever a server
// says.
//
// Then every function's own names (parameters, variables, inner functions)
// get the shortest names that change no reference, as a minifier would:
// Emscripten minifies the runtime's names only with the Closure compiler,
// which Debian does not have. That takes 0.4 KB off the gzip size.
"use strict";
const fs = require("fs");
const acorn = require("acorn");
const walk = require("acorn-walk");

function fail(message) {
  process.stderr.write(`pack.js: ${message}\n`);
  process.exit(1);
}

const ESCAPES = {0x0a: "\\n", 0x0d: "\\r", 0x22: '\\"', 0x5c: "\\\\"};

function moduleString(bytes) {
  let text = "";
  for (const b of bytes) text += ESCAPES[b] || String.fromCharCode(b);
  return text;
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

function main() {
  const args = process.argv.slice(2);
  if (args.length !== 5) fail("usage: node pack.js LOADER RUNTIME.js MODULE.wasm DESCRIPTION OUT.js");
  const [loader, runtimeFile, moduleFile, description, out] = args;
  const template = fs.readFileSync(loader, "utf8");
  const runtime = fs.readFileSync(runtimeFile, "utf8").trim();
  // The loader's WebAssembly stands in for the one call the minimal runtime makes.
  const calls = runtime.match(/\bWebAssembly\.\w+/g) || [];
  if (calls.join() !== "WebAssembly.instantiate")
    fail(`${runtimeFile} uses ${calls.join(", ") || "no WebAssembly call"}, where ${loader} stands in for ` +
         "WebAssembly.instantiate alone: is it Emscripten's MINIMAL_RUNTIME?");
  if (!/^var Module\s*=\s*Module;/.test(runtime))
    fail(`${runtimeFile} does not begin with 'var Module=Module;', which keeps ${loader}'s Module`);
  for (const field of ["@MODULE@", "@RUNTIME@", "@DESCRIPTION@"])
    if (template.split(field).length !== 2) fail(`${loader} must hold ${field} once`);
  // The loader's comments and indentation are for its reader.
  const lines = template.split("\n").map(l => l.trim()).filter(l => l && !l.startsWith("//"));
  const text = JSON.stringify(description).slice(1, -1);
  // A placeholder string while renaming, so that the parser need not read the module.
  const script = lines.join("\n").replace("@DESCRIPTION@", () => text).replace("@RUNTIME@", () => runtime);
  const packed = minify(script).replace("@MODULE@", () => moduleString(fs.readFileSync(moduleFile)));
  fs.writeFileSync(out, "\ufeff" + packed);
}

main();
