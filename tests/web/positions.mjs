// Where things are on a screen: the native game dumps the node trees of the screens the tests
// pass through (scripts/positions*.play); a named node's page position follows from the
// letterboxed design area (960 x 640, y up) in the page's viewport.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';

const DESIGN = { width: 960, height: 640 };

/// Runs the native game on a play script in `folder` (on a fresh save folder inside it), so
/// that what it dumps and shoots lands there; throws when the script does not pass.
export function runNative(game, script, folder) {
  rmSync(path.join(folder, 'save'), { recursive: true, force: true });
  mkdirSync(path.join(folder, 'save'), { recursive: true });
  const text = readFileSync(script, 'utf8');
  const line = text.match(/^# options: *(.*)$/m);
  const options = line ? line[1].trim().split(/\s+/) : [];
  execFileSync(game, ['--headless', '--save-dir', path.join(folder, 'save'), ...options,
                      '--script', path.resolve(script)], { cwd: folder, stdio: 'pipe' });
}

function find(node, name) {
  if (node.name === name || node.member === name || node.selector === name) return node;
  for (const child of node.children || []) {
    const found = find(child, name);
    if (found) return found;
  }
  return null;
}

/// The screens dumped into `folder`, by file name without ".json".
export class Screens {
  constructor(folder) {
    this.folder = folder;
  }

  /// Where a player touches the node `name` on `screen`, in design coordinates: its anchor in
  /// the world, the middle of the area the game hit-tests (as play scripts tap it).
  designPoint(screen, name) {
    const tree = JSON.parse(readFileSync(path.join(this.folder, screen + '.json'), 'utf8'));
    const node = find(tree, name);
    if (!node) throw new Error(`no node "${name}" on the screen ${screen}`);
    return node.position;
  }
}

/// A design point's position in a page of `viewport` CSS pixels, letterboxed as the game is.
export function toPage(viewport, point) {
  const scale = Math.min(viewport.width / DESIGN.width, viewport.height / DESIGN.height);
  const left = (viewport.width - DESIGN.width * scale) / 2;
  const top = (viewport.height - DESIGN.height * scale) / 2;
  return { x: left + point.x * scale, y: top + (DESIGN.height - point.y) * scale };
}
