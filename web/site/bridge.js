// SPDX-License-Identifier: MIT
// The WebAssembly bridge, the one place that calls it: the module's core, the mesh
// library and the hosts' facts, compiled to WebAssembly, behind a few calls. Every
// result is copied out of the module's memory, which the next call reuses. The page
// writes no settings text, Depth text, module number, shape name, header line, turn
// or reading of a number of its own: they
// come from here.
import createTorvikModule from './torvik_web.js';
import { gzip } from './vendor/pako/pako.esm.js';

const kSettingsPath = '/tmp/page-settings.ini';

// The file formats in the entry's order, with what a download needs.
export const kFormats = [
  { id: 0, extension: 'stl', label: 'STL', type: 'model/stl' },
  { id: 1, extension: 'obj', label: 'OBJ', type: 'model/obj' },
  { id: 2, extension: 'ply', label: 'PLY', type: 'application/octet-stream' },
  { id: 3, extension: 'glb', label: 'GLB', type: 'model/gltf-binary' },
  { id: 4, extension: '3mf', label: '3MF', type: 'model/3mf' },
  // The outline seen along the axis, for laser cutters and CNC routers.
  { id: 5, extension: 'svg', label: 'SVG', type: 'image/svg+xml', outline: true },
  { id: 6, extension: 'dxf', label: 'DXF', type: 'image/vnd.dxf', outline: true },
];

export async function loadTorvik() {
  // The 3MF writer deflates through this: pako ports zlib's deflate and gives the
  // command line's bytes for the same level.
  const module = await createTorvikModule({ gzip: (bytes, level) => gzip(bytes, { level }) });

  function copied(positionsPointer, vertexCount, indicesPointer, triangleCount) {
    return {
      positions: new Float32Array(module.HEAPF32.buffer, positionsPointer, vertexCount * 3).slice(),
      indices: new Uint32Array(module.HEAPU32.buffer, indicesPointer, triangleCount * 3).slice(),
    };
  }

  // Writes the settings file's bytes where the module's reader finds them, runs the
  // module and the mesh library over it, with a face width (0: the module's
  // proportions) and the mate of `mateCount` teeth (0: none), which the parts library
  // places and proves, standing out for a `clearance` and a `backlash` in mm (0: none,
  // as torvik's --clearance and --backlash), and the outlines as the tool paths of a
  // beam `kerfMillimetres` wide (0: the parts), as torvik --kerf writes them. Returns
  // { report, positions, indices, mate }: the mate's mesh about its own axis
  // ({ positions, indices }), or null without a pair. With `bore` and `mateBore`
  // (torvik's --bore and --mate-bore texts; '' for none) the wheels get those shaft
  // bores; `boreRefusal` says why the wheel's cannot be made ('' when it can), and then
  // no file is made.
  function generate(settingsBytes, tipRadiusMillimetres, widthMillimetres = 0, mateCount = 0,
    clearance = 0, backlash = 0, bore = '', mateBore = '', kerfMillimetres = 0) {
    module.ccall('TorvikSetBores', null, ['string', 'string'], [bore, mateBore]);
    module.FS.writeFile(kSettingsPath, settingsBytes);
    const ok = module.ccall('TorvikGenerateFitKerf', 'number',
      ['string', 'number', 'number', 'number', 'number', 'number', 'number'],
      [kSettingsPath, tipRadiusMillimetres, widthMillimetres, mateCount, clearance, backlash, kerfMillimetres]);
    const report = JSON.parse(module.UTF8ToString(module._TorvikReport()));
    const boreRefusal = module.UTF8ToString(module._TorvikBoreRefusal());
    if (!ok) return { report, positions: new Float32Array(0), indices: new Uint32Array(0), mate: null, boreRefusal };
    const wheel = copied(module._TorvikPositions(), module._TorvikVertexCount(),
      module._TorvikIndices(), module._TorvikTriangleCount());
    const mate = module._TorvikMateVertexCount() === 0 ? null : copied(module._TorvikMatePositions(),
      module._TorvikMateVertexCount(), module._TorvikMateIndices(), module._TorvikMateTriangleCount());
    return { report, ...wheel, mate, boreRefusal };
  }

  // The bytes of the last generation's file in `format` (an entry of kFormats).
  function fileBytes(format) {
    const size = module._TorvikMakeFile(format.id);
    return new Uint8Array(module.HEAPU8.buffer, module._TorvikFileData(), size).slice();
  }

  // Calls `use` with a NUL-terminated copy of `text` in the module's heap and its
  // length in bytes (without the NUL, so that a NUL inside it is kept): a text of any
  // length, where ccall's strings go on the module's small stack.
  function withText(text, use) {
    const length = module.lengthBytesUTF8(text);
    const pointer = module._malloc(length + 1);
    try {
      module.stringToUTF8(text, pointer, length + 1);
      return use(pointer, length);
    } finally {
      module._free(pointer);
    }
  }

  // Why the module does not read a settings file of `size` bytes (a File's size),
  // or '' when it reads it: the module's own rule, asked before a byte is read.
  function settingsFileProblem(size) {
    return module.UTF8ToString(module._TorvikSettingsFileSizeProblem(size));
  }

  // What the module makes of `text` as the value of the setting named `key` (in any
  // case), as torvik reads `--set key=text`: { key, read, value, warning }, with
  // key null for a name the module does not have.
  function readValue(key, text) {
    const answer = withText(key, (keyPointer) => withText(text, (textPointer) =>
      module.UTF8ToString(module._TorvikQueryValue(keyPointer, textPointer))));
    return JSON.parse(answer);
  }

  // What the page makes of `text` as the value of its own field named `name` (in any
  // case: TipRadius, Width, Mate, Kerf), as torvik reads --scale, --width, --mate and --kerf:
  // { key, read, value, rule }, with key null for a name that is no field of the page's.
  function readPageField(name, text) {
    const answer = withText(name, (namePointer) => withText(text, (textPointer, textBytes) =>
      module.UTF8ToString(module._TorvikPageFieldValue(namePointer, textPointer, textBytes))));
    return JSON.parse(answer);
  }

  // The settings file's text for one call of the module with `settings` (the six keys
  // of the page's state), every key written, as every host of ours writes it: Depth as
  // digits and an exponent, which the module reads alike in every locale.
  function settingsFileText(settings) {
    return module.UTF8ToString(module._TorvikPageSettingsFileText(settings.AspectRate, settings.Type,
      settings.Count, settings.Depth, settings.Crystal, settings.BigHole));
  }

  // The module's own numbers and names, asked once: { geometry: { outerRadius, bottomZ,
  // topZ, depthUnits, axisDepth } in the module's units, grids: [{ aspectRate, rows,
  // columns }] for AspectRate 1 and any other (0), shapes: [{ type, name }] }.
  const moduleFacts = JSON.parse(module.UTF8ToString(module._TorvikPageModuleFacts()));

  // How long the wheel takes to turn once when it plays: the turn of torvik's GLB.
  const turnSeconds = module._TorvikPageTurnSeconds();

  return { generate, fileBytes, settingsFileProblem, readValue, readPageField, settingsFileText,
    moduleFacts, turnSeconds };
}
