// The clone-stamp circle: a ring in the drawing colour; n is one pixel in texture coordinates.
precision mediump float;

varying vec2 m;

uniform vec2 n;
uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5));
	float w = max(n.x, 0.0001);
	float ring = 1.0 - smoothstep(w, 2.0 * w, abs(d - (0.5 - 2.0 * w)));
	gl_FragColor = vec4(S.rgb, S.a * ring);
}
