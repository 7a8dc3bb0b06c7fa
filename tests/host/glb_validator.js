// SPDX-License-Identifier: MIT
// Validates glTF binary files with the Khronos glTF validator and checks the mesh
// counts it reports, and the number of animations when ANIMATIONS is given.
// usage: node glb_validator.js FILE VERTICES TRIANGLES [ANIMATIONS]
const fs = require('fs');
const validator = require('gltf-validator');

const [file, vertices, triangles, animations] = process.argv.slice(2);
if (!/^[0-9]+$/.test(vertices || '') || !/^[0-9]+$/.test(triangles || '')) {
  console.error('usage: node glb_validator.js FILE VERTICES TRIANGLES');
  process.exit(2);
}
validator.validateBytes(new Uint8Array(fs.readFileSync(file)))
    .then((report) => {
      const issues = report.issues;
      if (issues.numErrors !== 0 || issues.numWarnings !== 0) {
        console.error(file + ': ' + JSON.stringify(issues.messages));
        process.exit(1);
      }
      const info = report.info;
      if (info.totalVertexCount !== Number(vertices) || info.totalTriangleCount !== Number(triangles)) {
        console.error(file + ': ' + info.totalVertexCount + ' vertices, ' + info.totalTriangleCount +
                      ' triangles; expected ' + vertices + ', ' + triangles);
        process.exit(1);
      }
      if (animations !== undefined && info.animationCount !== Number(animations)) {
        console.error(file + ': ' + info.animationCount + ' animations; expected ' + animations);
        process.exit(1);
      }
      console.log(file + ': valid glTF, ' + vertices + ' vertices, ' + triangles + ' triangles');
    })
    .catch((error) => {
      console.error(file + ': ' + error);
      process.exit(1);
    });
