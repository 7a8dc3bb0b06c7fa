// SPDX-License-Identifier: MIT
// The downloads: the five mesh files and the two outline files, made by the mesh
// library for the shown wheel, and the settings file for the module's host.
import { kFormats } from './bridge.js';

function save(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// `baseName()` names the files; `fileBytes(format)` and `settingsText()` make them.
export function setUpDownloads(container, { baseName, fileBytes, settingsText }) {
  for (const format of kFormats) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = format.label;
    button.dataset.format = format.extension;
    if (format.outline) button.dataset.outline = '';
    button.setAttribute('aria-label', `Download ${format.label} file`);
    button.addEventListener('click', () => save(fileBytes(format), `${baseName()}.${format.extension}`, format.type));
    container.append(button);
  }
  const ini = document.createElement('button');
  ini.type = 'button';
  ini.textContent = 'Settings (.ini)';
  ini.dataset.format = 'ini';
  ini.setAttribute('aria-label', 'Download the settings file');
  ini.addEventListener('click', () => save(settingsText(), `${baseName()}.ini`, 'text/plain'));
  container.append(ini);
}
