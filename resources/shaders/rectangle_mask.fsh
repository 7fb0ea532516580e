// A rectangle mask in the drawing colour: D = (left, bottom, right, top), soft over Zb.
precision mediump float;

varying vec2 m;

uniform vec4 S;
uniform vec4 D;
uniform float Zb;

void main()
{
	vec2 inside = min(m - D.xy, D.zw - m) / max(Zb, 0.0001);
	gl_FragColor = vec4(S.rgb, S.a * clamp(min(inside.x, inside.y), 0.0, 1.0));
}
