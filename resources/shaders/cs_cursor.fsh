// The clone-source sight over a square of n pixels: a ring and a cross with a gap, white lines edged in black.
precision mediump float;

varying vec2 m;

uniform float n;
uniform vec4 S;

// Coverage of a line of half-width w at distance d, both in pixels, anti-aliased over one pixel.
float line(float d, float w)
{
	return 1.0 - smoothstep(w - 0.5, w + 0.5, d);
}

void main()
{
	float size = max(n, 1.0);
	vec2 p = (m - vec2(0.5)) * size;
	float radius = size * 0.5 - 3.0;
	float r = length(p);
	float crossHair = max(line(abs(p.x), 1.0) * step(abs(p.y), radius) * step(radius * 0.3, abs(p.y)),
		line(abs(p.y), 1.0) * step(abs(p.x), radius) * step(radius * 0.3, abs(p.x)));
	float white = max(line(abs(r - radius), 1.0), crossHair);
	float outline = max(line(abs(r - radius), 2.5), max(line(abs(p.x), 2.5) * step(abs(p.y), radius) * step(radius * 0.3, abs(p.y)),
		line(abs(p.y), 2.5) * step(abs(p.x), radius) * step(radius * 0.3, abs(p.x))));
	float alpha = max(white, outline);
	gl_FragColor = vec4(S.rgb * white, S.a * alpha);
}
