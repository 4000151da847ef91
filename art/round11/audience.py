# Writes audience1.svg and audience2.svg beside it (the quiet and the clapping crowd of round 11):
#   cd art/round11 && python3 audience.py && ../../tools/art/render.sh
import random
random.seed(11)
SHIRTS = ["#9aa6b8", "#a89a8e", "#8e9fa0", "#b3a0a8", "#a5ad92", "#9c9bb4", "#b0a486"]
SKINS = ["#e8c6a8", "#d9b08e", "#b98a6a", "#f0d2b6"]
HAIRS = ["#5f4a3e", "#3e3a40", "#8a7060", "#b89868", "#6a6470"]

def person(x, y, shirt, skin, hair, style, clapping, mouth):
    # (x, y) is the centre of the face; y grows downwards.
    g = [f'<g transform="translate({x},{y})">']
    # torso (behind the head)
    g.append(f'<path class="o" fill="{shirt}" d="M -28,62 Q -30,26 -14,20 L 14,20 Q 30,26 28,62 Z"/>')
    if clapping:
        # arms raised beside the head (behind it), hands meet above it
        g.append(f'<path class="o" fill="{shirt}" d="M -26,30 Q -42,0 -12,-34 L -3,-28 Q -30,2 -12,30 Z"/>')
        g.append(f'<path class="o" fill="{shirt}" d="M 26,30 Q 42,0 12,-34 L 3,-28 Q 30,2 12,30 Z"/>')
    # head
    g.append(f'<circle class="o" fill="{skin}" cx="0" cy="0" r="21"/>')
    if style == 0:
        g.append(f'<path class="o" fill="{hair}" d="M -21,-2 Q -22,-24 0,-24 Q 22,-24 21,-2 Q 12,-12 0,-12 Q -12,-12 -21,-2 Z"/>')
    elif style == 1:
        g.append(f'<path class="o" fill="{hair}" d="M -23,10 Q -28,-26 0,-25 Q 28,-26 23,10 Q 20,-10 6,-14 Q -14,-12 -23,10 Z"/>')
    else:
        g.append(f'<path class="o" fill="{hair}" d="M -20,-6 Q -16,-26 4,-24 Q 22,-20 20,-6 Q 8,-16 -20,-6 Z"/><circle class="o" fill="{hair}" cx="0" cy="-26" r="7"/>')
    if clapping:
        # happy closed eyes, open mouth
        g.append('<path class="thin" d="M -11,0 Q -7,-5 -3,0 M 3,0 Q 7,-5 11,0"/>')
        g.append('<path class="o" fill="#8a3a3e" stroke-width="3" d="M -7,8 L 7,8 Q 6,17 0,17 Q -6,17 -7,8 Z"/>')
    else:
        g.append('<circle class="ink" cx="-7" cy="-1" r="2.6"/><circle class="ink" cx="7" cy="-1" r="2.6"/>')
        if mouth == 0:
            g.append('<path class="thin" d="M -5,10 L 5,10"/>')
        else:
            g.append('<path class="thin" d="M -5,11 Q 0,8 5,11"/>')
    if clapping:
        # arms up, hands together above the head, little clap marks
        g.append(f'<ellipse class="o" fill="{skin}" cx="-5" cy="-40" rx="6" ry="9"/><ellipse class="o" fill="{skin}" cx="5" cy="-40" rx="6" ry="9"/>')
        g.append('<path class="line" style="stroke:#fff6c8;stroke-width:3" d="M -22,-52 L -15,-46 M 22,-52 L 15,-46 M 0,-62 L 0,-54"/>')
    else:
        # hands resting in the lap
        g.append(f'<path class="o" fill="{shirt}" d="M -26,30 Q -30,50 -14,56 L -6,50 Q -18,44 -16,30 Z"/>')
        g.append(f'<path class="o" fill="{shirt}" d="M 26,30 Q 30,50 14,56 L 6,50 Q 18,44 16,30 Z"/>')
        g.append(f'<ellipse class="o" fill="{skin}" cx="-4" cy="54" rx="7" ry="5"/><ellipse class="o" fill="{skin}" cx="4" cy="54" rx="7" ry="5"/>')
    g.append('</g>')
    return "".join(g)

rows = [(56, 9, 30), (122, 8, 66), (188, 8, 46)]
people = []
for row, (y, count, x0) in enumerate(rows):
    for i in range(count):
        x = x0 + i * 72 + random.randint(-5, 5)
        people.append((x, y + random.randint(-3, 3), random.choice(SHIRTS), random.choice(SKINS),
                       random.choice(HAIRS), random.randint(0, 2), random.randint(0, 1)))

for name, clapping, comment in [
    ("audience1", False, "The audience sitting quiet, hands in their laps (m_spAudience, the round's trick)."),
    ("audience2", True, "The same audience clapping: hands together over their heads, happy faces."),
]:
    body = "\n".join(person(x, y, s, k, h, st, clapping, m) for x, y, s, k, h, st, m in people)
    open(f"{name}.svg", "w").write(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="640" height="220" viewBox="0 0 640 220">\n'
        f'<!-- {comment} Three rows of fans in muted stand colours. -->\n{body}\n</svg>\n')
