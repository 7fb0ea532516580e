// A dashed clone-stamp circle: Zb dashes of the ring in the drawing colour; n is one pixel in texture coordinates.
precision mediump float;

varying vec2 m;

uniform vec2 n;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec2 p = m - vec2(0.5);
	float d = length(p);
	float w = max(n.x, 0.0001);
	float ring = 1.0 - smoothstep(w, 2.0 * w, abs(d - (0.5 - 2.0 * w)));
	float dash = step(0.5, fract((atan(p.y, p.x) / 6.2831853 + 0.5) * max(Zb, 1.0)));
	gl_FragColor = vec4(S.rgb, S.a * ring * dash);
}
