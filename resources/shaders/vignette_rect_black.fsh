// Draws a texture with a rectangular vignette to black of strength Zb.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	float d = max(abs(m.x - 0.5), abs(m.y - 0.5)) * 2.0;
	c.rgb = mix(c.rgb, vec3(0.0), Zb * smoothstep(0.5, 1.0, d));
	gl_FragColor = c * S;
}
