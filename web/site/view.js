// SPDX-License-Identifier: MIT
// The live 3D view: the mesh as the files carry it (millimetres, the wheel's axis
// as Z, shown upright), lit from two sides so the flanks of the teeth read apart; with
// a mate, the mate beside it where torvik --mate places it, and both turning together
// when played.
import * as THREE from 'three';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';

export function createView(container, turnSeconds) {
  const renderer = new THREE.WebGLRenderer({ antialias: true });
  renderer.setPixelRatio(Math.min(window.devicePixelRatio, 2));
  container.append(renderer.domElement);

  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0xe9edf1);
  const camera = new THREE.PerspectiveCamera(35, 1, 0.1, 10000);
  camera.up.set(0, 0, 1);
  const controls = new OrbitControls(camera, renderer.domElement);
  controls.enableDamping = false;
  // From the keyboard: arrows pan, Shift + arrows turn, + and - zoom.
  renderer.domElement.tabIndex = 0;
  renderer.domElement.setAttribute('aria-label', 'The wheel in 3D: drag or Shift + arrows to turn, scroll or + and - to zoom');
  controls.listenToKeyEvents(renderer.domElement);
  renderer.domElement.addEventListener('keydown', (event) => {
    if (event.key !== '+' && event.key !== '-') return;
    const toTarget = camera.position.clone().sub(controls.target);
    toTarget.multiplyScalar(event.key === '+' ? 0.85 : 1 / 0.85);
    camera.position.copy(controls.target).add(toTarget);
    controls.update();
    event.preventDefault();
  });

  // A cool sky and a warm ground, a key light from the upper front right and a rim
  // light from behind: flanks facing different ways get different shades.
  scene.add(new THREE.HemisphereLight(0xeef3ff, 0x5a4a3c, 1.6));
  const key = new THREE.DirectionalLight(0xfff6ea, 2.8);
  key.position.set(1.2, -1.6, 2.2);
  scene.add(key);
  const rim = new THREE.DirectionalLight(0xcfe0ff, 1.4);
  rim.position.set(-1.6, 1.2, -0.4);
  scene.add(rim);

  const material = new THREE.MeshStandardMaterial({
    color: 0xb7c3cf, metalness: 0.15, roughness: 0.5, flatShading: true, side: THREE.DoubleSide,
  });
  let geometry = new THREE.BufferGeometry();
  const mesh = new THREE.Mesh(geometry, material);
  scene.add(mesh);
  // The mate: its mesh about its own axis, standing at the centre distance on X and
  // turned by phase - ratio * angle when the wheel has turned by `angle`, as in the
  // files (the mate meshes at every angle, so the turn is the one of torvik's glTF).
  const mateMaterial = material.clone();
  mateMaterial.color.set(0xc9b48f);
  const mate = new THREE.Mesh(new THREE.BufferGeometry(), mateMaterial);
  mate.visible = false;
  scene.add(mate);
  let pair = null;  // { centreDistance, phase, ratio } while a mate is shown
  let angle = 0;

  let fitted = false;
  let fittedPair = false;

  function render() {
    renderer.render(scene, camera);
  }

  // The canvas at the container's size, and the camera's aspect with it.
  function size() {
    const width = Math.max(container.clientWidth, 1);
    const height = Math.max(container.clientHeight, 1);
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
  }

  // The camera as fit() left it, while nobody has moved it: a view still fitted is
  // fitted again when the canvas changes shape (the facts beside it grow or shrink).
  let fittedAt = null;
  function resize() {
    size();
    const stillFitted = fittedAt !== null && camera.position.equals(fittedAt.position) &&
      controls.target.equals(fittedAt.target);
    if (stillFitted) fit();
    else render();
  }

  // Every vertex of the shown meshes (both, with a mate) where the scene has it.
  function eachShownPoint(use) {
    const point = new THREE.Vector3();
    for (const shown of mate.visible ? [mesh, mate] : [mesh]) {
      shown.updateMatrixWorld();
      const position = shown.geometry.getAttribute('position');
      for (let k = 0; k < (position ? position.count : 0); ++k) {
        use(point.fromBufferAttribute(position, k).applyMatrix4(shown.matrixWorld));
      }
    }
  }

  // Turns the camera to a three-quarter view of the middle of the shown meshes, as near
  // as keeps every vertex within kFill of the way from the picture's middle to its
  // edges, across and up alike.
  const kFill = 0.85;
  const kViewDirection = new THREE.Vector3(0.55, -0.75, 0.62).normalize();  // towards the camera
  function fit() {
    size();
    const box = new THREE.Box3();
    eachShownPoint((point) => box.expandByPoint(point));
    if (box.isEmpty()) {
      render();
      return;
    }
    const middle = box.getCenter(new THREE.Vector3());
    camera.position.copy(middle).add(kViewDirection);
    camera.lookAt(middle);
    camera.updateMatrixWorld();
    const across = new THREE.Vector3().setFromMatrixColumn(camera.matrixWorld, 0);
    const up = new THREE.Vector3().setFromMatrixColumn(camera.matrixWorld, 1);
    const tanUp = Math.tan(THREE.MathUtils.degToRad(camera.fov / 2)) * kFill;
    const tanAcross = tanUp * camera.aspect;
    // A point `toward` nearer the camera than the middle and `side` off its line of
    // sight needs the camera at least toward + side / tan from the middle.
    let distance = 0;
    let radius = 0;
    const offset = new THREE.Vector3();
    eachShownPoint((point) => {
      offset.subVectors(point, middle);
      const toward = offset.dot(kViewDirection);
      distance = Math.max(distance, toward + Math.abs(offset.dot(across)) / tanAcross,
        toward + Math.abs(offset.dot(up)) / tanUp);
      radius = Math.max(radius, offset.length());
    });
    if (!(distance > 0)) {
      render();
      return;
    }
    camera.position.copy(middle).addScaledVector(kViewDirection, distance);
    camera.near = Math.max(distance - radius, distance / 100) / 2;
    camera.far = (distance + radius) * 2;
    camera.updateProjectionMatrix();
    controls.target.copy(middle);
    controls.update();
    fittedAt = { position: camera.position.clone(), target: controls.target.clone() };
    render();
  }

  function geometryOf(positions, indices) {
    const next = new THREE.BufferGeometry();
    next.setAttribute('position', new THREE.BufferAttribute(positions, 3));
    next.setIndex(new THREE.BufferAttribute(indices, 1));
    return next;
  }

  function turn() {
    mesh.rotation.z = angle;
    if (pair) mate.rotation.z = pair.phase - pair.ratio * angle;
  }

  // Replaces the shown mesh: three floats per vertex, three indices per triangle; and
  // the mate ({ positions, indices } about its own axis, with the pair's
  // { centreDistance, phase, ratio }), or none. The view fits itself to the first
  // mesh, and again when a mate comes or goes.
  function show(positions, indices, mateMesh = null, placement = null) {
    const next = geometryOf(positions, indices);
    mesh.geometry = next;
    geometry.dispose();
    geometry = next;
    const mateGeometry = mateMesh && placement ? geometryOf(mateMesh.positions, mateMesh.indices) : new THREE.BufferGeometry();
    mate.geometry.dispose();
    mate.geometry = mateGeometry;
    pair = mateMesh && placement ? placement : null;
    mate.visible = pair !== null;
    if (pair) mate.position.set(pair.centreDistance, 0, 0);
    turn();
    if ((!fitted && indices.length > 0) || (fitted && fittedPair !== mate.visible)) {
      fitted = true;
      fittedPair = mate.visible;
      fit();
    }
    render();
  }

  // Playing: the wheel turns once in `turnSeconds` (torvik's GLB's turn), counter-clockwise
  // seen from above, and the mate the other way by the ratio. Stopping keeps the angle.
  let playing = null;
  function play(on) {
    if (!on) {
      if (playing) cancelAnimationFrame(playing.frame);
      playing = null;
      return;
    }
    if (playing) return;
    playing = { from: performance.now(), angle, frame: 0 };
    const step = (now) => {
      angle = playing.angle + (2 * Math.PI * (now - playing.from)) / (turnSeconds * 1000);
      turn();
      render();
      playing.frame = requestAnimationFrame(step);
    };
    playing.frame = requestAnimationFrame(step);
  }

  // What the scene holds now: the turns about the axes and where the mate stands.
  function pose() {
    return {
      angle,
      first: mesh.rotation.z,
      mate: mate.visible ? mate.rotation.z : null,
      mateX: mate.visible ? mate.position.x : null,
      playing: playing !== null,
    };
  }

  // The frame as it is now, shrunk to `width` x `height` (64 x 48 unless given): the
  // share of pixels that are not the background, their grey levels (what the tests
  // compare between frames) and, row by row, whether each is not the background.
  const kBackgroundTolerance = 24;  // summed over red, green and blue: antialiasing and dither
  function sample(width = 64, height = 48) {
    render();  // drawn in this task, so the drawing buffer is still there to copy
    const small = document.createElement('canvas');
    small.width = width;
    small.height = height;
    const context = small.getContext('2d', { willReadFrequently: true });
    context.drawImage(renderer.domElement, 0, 0, small.width, small.height);
    const pixels = context.getImageData(0, 0, small.width, small.height).data;
    const hex = scene.background.getHex();  // sRGB, as drawn
    const background = [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255];
    const levels = [];
    const drawn = [];
    let covered = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const off = Math.abs(pixels[i] - background[0]) + Math.abs(pixels[i + 1] - background[1]) +
        Math.abs(pixels[i + 2] - background[2]);
      const isDrawn = off > kBackgroundTolerance;
      drawn.push(isDrawn ? 1 : 0);
      if (isDrawn) covered += 1;
      levels.push((pixels[i] + pixels[i + 1] + pixels[i + 2]) >> 4);
    }
    return { covered: covered / (pixels.length / 4), levels, drawn, width, height };
  }

  controls.addEventListener('change', render);
  new ResizeObserver(resize).observe(container);
  resize();
  return { show, fit, render, sample, play, pose };
}
